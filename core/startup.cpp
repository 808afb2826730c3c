#include "core/startup.h"

#include "core/presets.h"
#include "panel/charts.h"

namespace fd {

namespace {
constexpr int kStartPreset = 4;
constexpr double kAttitudeScaleUnits = 140;
constexpr int kActivatedWidthTwips = 14150;
constexpr int kActivatedHeightTwips = 8000;
}  // namespace

void form_load(Sim& sim) {
  SimState& s = sim.s;
  Panel& p = sim.p;
  // The joystick needs no record prepared here: the reader keeps its own.
  p.surface(3).set_scale(kAttitudeScaleUnits, kAttitudeScaleUnits);
  s.Wy_reg_wysokosci = 0;
  s.ster_wysokosci = 0;
  s.klapy = 0;
  s.wy_I_regulatora_opadania = 0;
  s.Wy_reg_trymu = 13;
  p.vscroll[1].set_value(180);
  s.kurs = 180;
  // VScroll2 already shows 30, so setting it reports no change: set the limiter itself.
  p.vscroll[2].set_value(30);
  s.ogranicznik_przechylu = 30;
  p.vscroll[5].set_value(5);
  s.dk = 0;
  s.xp = p.picture[1].surface->width_px() / 2.0;
  s.yp = p.picture[1].surface->height_px() / 2.0;
  s.Ti_regulatora_kursu = 800;
  s.Kp_regulatora_kursu = 2;
  s.stan_auto_reg_kursu = kAuto;
  s.stan_auto_regulatora_opadania = kOczekiwanie;
  s.stan_auto_regulatora_wysokosci = kAuto;
  s.stan_auto_reg_ILS_wysokosci = kManual;
  s.stan_auto_reg_prekosci = kAuto;
  s.podwozie = 0;

  // Start-up appearance: flaps 0 and gear up selected and at rest, sources not coupled.
  p.okno[12].fore = kDullGreen;
  p.okno[27].fore = kDullGreen;
  p.okno[7].fore = kGrey;
  for (int n : {16, 18}) {
    p.okno[n].caption = kManual;
    p.okno[n].fore = kGrey;
  }
  p.etykietka[17].fore = kLightGrey;

  apply_preset(sim, kStartPreset);
}

void form_activate(Sim& sim) {
  sim.p.form.width_twips = kActivatedWidthTwips;
  sim.p.form.height_twips = kActivatedHeightTwips;
  chart_clearing(sim);
}

}  // namespace fd
