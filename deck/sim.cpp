#include "deck/sim.h"

#include "autopilot/autothrottle.h"
#include "autopilot/heading.h"
#include "deck/main_tick.h"
#include "deck/setpoint_bars.h"
#include "deck/steps.h"
#include "panel/model/controls.h"

namespace fd {

Sim::Sim(SurfaceFactory factory) : SimCore(factory) {
  // The bars show the setpoints and carry the operator's moves into them, nothing more.
  bind_setpoint_bars(p.vscroll, s);

  Scheduler& t = p.timers;
  t.set_handler(ctl::kMainTickTimer, [this] {
    main_tick(*this);
    score.after_tick(s);
  });
  t.set_handler(ctl::kRollRightTimer, [this] { roll_right_step(s); });
  t.set_handler(ctl::kRollLeftTimer, [this] { roll_left_step(s); });
  t.set_handler(ctl::kGearTimer, [this] { gear_motion_step(*this); });
  t.set_handler(ctl::kFlapTimer, [this] { flap_motion_step(*this); });
  t.set_handler(ctl::kAutothrottleTimer, [this] { autothrottle_step(s); });
  t.set_handler(ctl::kJoystickTimer, [this] { joystick_poll_step(*this); });
}

}  // namespace fd
