#pragma once

#include <vector>

#include "deck/approach_score.h"
#include "deck/input_observer.h"
#include "deck/sim_core.h"

namespace fd {

class FlightHistory;

// The simulation and its window's controls: what the window and the batch tool both drive.
// Creating it creates the controls with their design values and binds the timers to the steps
// and the setpoint scroll bars to the state; `form_load` and `form_activate` then start it as
// the window does.
struct Sim : SimCore {
  explicit Sim(SurfaceFactory factory = nullptr);

  // Judged after every main tick from the state it leaves; nothing in the flight reads it.
  ApproachScore score;

  // Whoever wants to hear of the operator's inputs (a recorder, a script being played); not
  // owned. Restarts and opened flights leave them in place.
  std::vector<InputObserver*> observers;
  void add_observer(InputObserver* o) { observers.push_back(o); }
  void remove_observer(InputObserver* o) { std::erase(observers, o); }

  // The marks kept to rewind to, when someone keeps them; not owned.
  FlightHistory* history = nullptr;
};

}  // namespace fd
