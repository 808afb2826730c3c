#include "deck/sim.h"

#include "autopilot/autothrottle.h"
#include "autopilot/heading.h"
#include "core/state_ranges.h"
#include "deck/main_tick.h"
#include "deck/setpoint_bars.h"
#include "deck/steps.h"
#include "panel/model/controls.h"

namespace fd {

namespace {
// The timers' events, each called directly by the clock. The main tick and the autothrottle
// compute without bounds of their own (the steps of the rolls, the flaps, the gear and the
// joystick stay within theirs): what they leave is brought back within the state's ranges.
void main_tick_event(Sim& sim) {
  main_tick(sim);
  keep_in_state_ranges(sim.s);
  sim.score.after_tick(sim.s);
  sim.responses.after_tick(sim.s, sim.p.timers.now());
}
void roll_right_event(Sim& sim) { roll_right_step(sim.s); }
void roll_left_event(Sim& sim) { roll_left_step(sim.s); }
void gear_event(Sim& sim) { gear_motion_step(sim); }
void flap_event(Sim& sim) { flap_motion_step(sim); }
void autothrottle_event(Sim& sim) {
  autothrottle_step(sim.s);
  keep_in_wide_range(sim.s, kAutothrottleNumbers);
}
// Without a joystick there is nothing to ask: the event ends at one test.
void joystick_event(Sim& sim) {
  if (sim.joystick) joystick_poll_step(sim);
}
}  // namespace

Sim::Sim(SurfaceFactory factory) : SimCore(factory) {
  // The bars show the setpoints and carry the operator's moves into them, nothing more.
  bind_setpoint_bars(p.vscroll, s);

  Scheduler& t = p.timers;
  t.set_step<main_tick_event>(ctl::kMainTickTimer, *this);
  t.set_step<roll_right_event>(ctl::kRollRightTimer, *this);
  t.set_step<roll_left_event>(ctl::kRollLeftTimer, *this);
  t.set_step<gear_event>(ctl::kGearTimer, *this);
  t.set_step<flap_event>(ctl::kFlapTimer, *this);
  t.set_step<autothrottle_event>(ctl::kAutothrottleTimer, *this);
  t.set_step<joystick_event>(ctl::kJoystickTimer, *this);
}

}  // namespace fd
