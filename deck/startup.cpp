/*
 * Puts the simulation into its start-up state in two calls, in the window's order. `form_load`
 * zeroes the control outputs and the gear, sets the setpoints, the modes, the heading gains and
 * the map position, gives the start-up indicators their look, and then applies the start preset
 * after every field set here. `form_activate` sizes the window, starts measuring loop responses
 * from the state and clock as they are then, and clears the charts.
 */
#include "deck/startup.h"

#include "autopilot/heading.h"
#include "deck/steps.h"
#include "panel/model/controls.h"

namespace fd {

namespace {
constexpr double kAttitudeScaleUnits = 140;
constexpr int kActivatedWidthTwips = 14150;
constexpr int kActivatedHeightTwips = 8000;
}  // namespace

void form_load(Sim& sim) {
  SimState& s = sim.s;
  Panel& p = sim.p;
  // The joystick needs no record prepared here: the reader keeps its own.
  p.surface(ctl::kAttitude).set_scale(kAttitudeScaleUnits, kAttitudeScaleUnits);
  s.Wy_reg_wysokosci = 0;
  s.ster_wysokosci = 0;
  s.klapy = 0;
  s.wy_I_regulatora_opadania = 0;
  s.Wy_reg_trymu = 13;
  // Setpoints go through `setpoint_value` with their own range, while the course itself is set to
  // the same 180 directly.
  s.kurs_wartosc_zadana = setpoint_value(180, kCourseRange);
  s.kurs = 180;
  s.ogranicznik_przechylu = setpoint_value(30, kBankLimiterRange);
  // The range is read from the state, so this setpoint follows whatever vertical range the state
  // holds at this moment.
  s.opadanie_wartosc_zadana = setpoint_value(5, s.vertical_range);
  s.dk = 0;
  // The map position starts at the surface's centre; dividing by 2.0 keeps a half pixel, so a
  // width of 401 px gives 200.5.
  s.xp = p.surface(ctl::kMap).width_px() / 2.0;
  s.yp = p.surface(ctl::kMap).height_px() / 2.0;
  write_heading_start_gains(s);
  s.stan_auto_reg_kursu = Mode::Auto;
  s.stan_auto_regulatora_opadania = Mode::Waiting;
  s.stan_auto_regulatora_wysokosci = Mode::Auto;
  s.stan_auto_reg_ILS_wysokosci = Mode::Manual;
  s.stan_auto_reg_prekosci = Mode::Auto;
  s.podwozie = 0;

  // Start-up appearance: flaps 0 and gear up selected and at rest, sources not coupled.
  p.okno[ctl::kFlaps0Button].fore = kDullGreen;
  p.okno[ctl::kGearUpButton].fore = kDullGreen;
  p.okno[ctl::kSpeedSourceIndicator].fore = kGrey;
  for (int n : {ctl::kCourseSourceIndicator, ctl::kAltitudeSourceIndicator}) {
    p.okno[n].caption = text_of(Mode::Manual);
    p.okno[n].fore = kGrey;
  }
  p.etykietka[ctl::kGearIndicator].fore = kLightGrey;

  apply_preset(sim, kStartPreset);
}

void form_activate(Sim& sim) {
  sim.p.form.width_twips = kActivatedWidthTwips;
  sim.p.form.height_twips = kActivatedHeightTwips;
  // Response measurement starts from activation, so nothing before it counts as a setpoint step.
  sim.responses.watch_from(sim.s, sim.p.timers.now());
  chart_clearing(sim);
}

}  // namespace fd
