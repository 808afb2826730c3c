/*
 * Builds the panel, then wires it to the state: five setpoint bars copy each new value into their
 * variable, and timers 2 to 8 run the simulation's periodic steps. Each handler captures `this`,
 * so a copied Sim would still drive the original, which is why copying and assignment are deleted.
 */
#include "core/sim.h"

#include "autopilot/autothrottle.h"
#include "autopilot/heading.h"
#include "core/fuel_flaps_gear.h"
#include "core/startup.h"
#include "panel/joystick.h"

namespace fd {

Sim::Sim(SurfaceFactory factory) : p(factory) {
  // The setpoint change path: a bar's new value is copied into its variable, nothing more.
  p.vscroll[1].on_change([this](int v) { s.kurs_wartosc_zadana = v; });
  p.vscroll[2].on_change([this](int v) { s.ogranicznik_przechylu = v; });
  p.vscroll[4].on_change([this](int v) { s.predkosc_wartosc_zadana = v; });
  p.vscroll[5].on_change([this](int v) { s.opadanie_wartosc_zadana = v; });
  p.vscroll[6].on_change([this](int v) { s.wysokosc_wartosc_zadana = v; });

  Scheduler& t = p.timers;
  // Timer 2 runs the main tick; each of the other timers runs one step of its own.
  t.set_handler(2, [this] { main_tick(*this); });
  t.set_handler(3, [this] { roll_right_step(s); });
  t.set_handler(4, [this] { roll_left_step(s); });
  t.set_handler(5, [this] { gear_motion_step(*this); });
  t.set_handler(6, [this] { flap_motion_step(*this); });
  t.set_handler(7, [this] { autothrottle_step(*this); });
  t.set_handler(8, [this] { joystick_poll_step(*this); });
}

}  // namespace fd
