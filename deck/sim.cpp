#include "deck/sim.h"

#include "autopilot/heading.h"
#include "deck/startup.h"
#include "deck/steps.h"
#include "panel/model/controls.h"

namespace fd {

Sim::Sim(SurfaceFactory factory) : p(factory) {
  // The setpoint change path: a bar's new value is copied into its variable, nothing more.
  p.vscroll[ctl::kCourseBar].on_change([this](int v) { s.kurs_wartosc_zadana = v; });
  p.vscroll[ctl::kBankLimiterBar].on_change([this](int v) { s.ogranicznik_przechylu = v; });
  p.vscroll[ctl::kSpeedBar].on_change([this](int v) { s.predkosc_wartosc_zadana = v; });
  p.vscroll[ctl::kVerticalBar].on_change([this](int v) { s.opadanie_wartosc_zadana = v; });
  p.vscroll[ctl::kAltitudeBar].on_change([this](int v) { s.wysokosc_wartosc_zadana = v; });

  Scheduler& t = p.timers;
  t.set_handler(ctl::kMainTickTimer, [this] { main_tick(*this); });
  t.set_handler(ctl::kRollRightTimer, [this] { roll_right_step(s); });
  t.set_handler(ctl::kRollLeftTimer, [this] { roll_left_step(s); });
  t.set_handler(ctl::kGearTimer, [this] { gear_motion_step(*this); });
  t.set_handler(ctl::kFlapTimer, [this] { flap_motion_step(*this); });
  t.set_handler(ctl::kAutothrottleTimer, [this] { autothrottle_step(*this); });
  t.set_handler(ctl::kJoystickTimer, [this] { joystick_poll_step(*this); });
}

}  // namespace fd
