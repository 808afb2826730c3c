#include "deck/sim.h"

#include "autopilot/autothrottle.h"
#include "autopilot/heading.h"
#include "core/state_ranges.h"
#include "deck/main_tick.h"
#include "deck/setpoint_bars.h"
#include "deck/steps.h"
#include "panel/model/controls.h"

namespace fd {

Sim::Sim(SurfaceFactory factory) : SimCore(factory) {
  // The bars show the setpoints and carry the operator's moves into them, nothing more.
  bind_setpoint_bars(p.vscroll, s);

  Scheduler& t = p.timers;
  // The main tick and the autothrottle compute without bounds of their own (the steps of the
  // rolls, the flaps, the gear and the joystick stay within theirs): what they leave is brought
  // back within the state's ranges.
  t.set_handler(ctl::kMainTickTimer, [this] {
    main_tick(*this);
    keep_in_state_ranges(s);
    score.after_tick(s);
  });
  t.set_handler(ctl::kRollRightTimer, [this] { roll_right_step(s); });
  t.set_handler(ctl::kRollLeftTimer, [this] { roll_left_step(s); });
  t.set_handler(ctl::kGearTimer, [this] { gear_motion_step(*this); });
  t.set_handler(ctl::kFlapTimer, [this] { flap_motion_step(*this); });
  t.set_handler(ctl::kAutothrottleTimer, [this] {
    autothrottle_step(s);
    keep_in_state_ranges(s);
  });
  t.set_handler(ctl::kJoystickTimer, [this] { joystick_poll_step(*this); });
}

}  // namespace fd
