#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "deck/approach_score.h"
#include "deck/input_observer.h"
#include "deck/loop_responses.h"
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
  // Each loop's answer to its latest setpoint step, measured after every main tick; nothing in
  // the flight reads it either.
  LoopResponses responses;

  // The checks a lesson has graded so far, for its own conditions (`checks_failed == 0`).
  struct CheckCounts {
    std::int64_t passed = 0;
    std::int64_t failed = 0;
  };
  CheckCounts checks;

  // Whoever wants to hear of the operator's inputs (a recorder, a script being played); not
  // owned. Restarts and opened flights leave them in place.
  std::vector<InputObserver*> observers;
  void add_observer(InputObserver* o) { observers.push_back(o); }
  void remove_observer(InputObserver* o) { std::erase(observers, o); }
  // Whose inputs the observers hear now: empty for the operator's, else the place of the
  // script's line that makes them ("approach.fds:12"). See InputsBy.
  std::string inputs_by;

  // The marks kept to rewind to, when someone keeps them; not owned.
  FlightHistory* history = nullptr;
};

// While it lives, the inputs heard are made by `by` (empty: the operator); then as before.
class InputsBy {
 public:
  InputsBy(Sim& sim, std::string by) : sim_(sim), before_(std::move(sim.inputs_by)) {
    sim_.inputs_by = std::move(by);
  }
  ~InputsBy() { sim_.inputs_by = std::move(before_); }
  InputsBy(const InputsBy&) = delete;
  InputsBy& operator=(const InputsBy&) = delete;

 private:
  Sim& sim_;
  std::string before_;
};

}  // namespace fd
