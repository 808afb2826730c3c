#include "flights/restart.h"

#include "deck/startup.h"
#include "deck/steps.h"
#include "flights/flight_record.h"

namespace fd {

void restart_flight(Sim& sim, std::optional<int> preset) {
  // The student's gains are their experiment, not the flight's: they fly on after a restart.
  const GainOverrides tuning = sim.s.tuning;
  {
    // A simulation just created holds the design values; its surfaces keep no image, so
    // applying it wipes the pictures to their background.
    const Sim fresh;
    apply_flight(sim, capture_flight(fresh));
  }
  sim.s.tuning = tuning;
  form_load(sim);
  form_activate(sim);
  if (preset) apply_preset(sim, *preset);
}

}  // namespace fd
