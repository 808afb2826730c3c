#include "panel/refresh.h"

#include <string>

#include "core/format.h"
#include "panel/charts.h"

namespace fd {

namespace {

constexpr int kLimiterSignsWidth_px = 28;
constexpr double kModeLetterSize_pt = 28;
constexpr double kWaitingLetterSize_pt = 22;
constexpr double kKmhPerMps = 3.6;
// The throttle lever's 0..100 spans the engines' 33..100 % power.
constexpr double kPowerPerLever = 0.67;
constexpr double kIdlePower_pct = 33;
constexpr const char* kBeamActiveCaption = "ILS beam active";
constexpr const char* kBeamNotDetectedCaption = "ILS n. indicated";
constexpr const char* kWaitingLetter = "As";

Rgb engaged_colour(const std::string& mode) { return mode == kAuto ? kGreen : kRed; }

void mode_letter_colours(Sim& sim) {
  const SimState& s = sim.s;
  Panel& p = sim.p;
  p.okno[15].fore = engaged_colour(s.stan_auto_reg_prekosci);
  p.okno[17].fore = engaged_colour(s.stan_auto_reg_kursu);
  if (s.stan_auto_reg_ILS_wysokosci == kAuto) p.okno[4].fore = kGreen;
  if (s.stan_auto_reg_ILS_wysokosci == kManual) p.okno[4].fore = kRed;
}

// Before the first beam detection the caption is empty and the colours stay as they were.
void beam_caption(Sim& sim) {
  Panel& p = sim.p;
  std::string caption;
  if (sim.s.stan_wiazki_ILS == kBeamActive) {
    p.okno[25].fore = kGreen;
    caption = kBeamActiveCaption;
  } else if (sim.s.stan_wiazki_ILS == kBeamNotDetected) {
    p.okno[25].fore = kGrey;
    p.okno[4].fore = kGrey;  // the approach cannot be had, whatever the mode
    caption = kBeamNotDetectedCaption;
  }
  p.okno[25].caption = caption;
}

void altitude_letter_colours(Sim& sim) {
  Label& letter = sim.p.okno[19];
  letter.fore = kGreen;
  letter.back = kBlack;
  if (sim.s.stan_auto_regulatora_wysokosci == kForced) {
    letter.fore = kBlack;
    letter.back = kRed;
  } else if (sim.s.stan_auto_regulatora_wysokosci == kManual) {
    letter.fore = kRed;
  }
}

void numeric_windows(Sim& sim) {
  const SimState& s = sim.s;
  Panel& p = sim.p;
  auto show = [&p](int n, double value, const char* pattern) {
    p.okno[n].caption = format_number(value, pattern);
  };
  show(0, s.kurs, "000.0");
  show(2, s.kurs_wartosc_zadana, "000.0");
  show(3, s.dk / 2, "000.0");
  show(6, s.ogranicznik_przechylu, "00.0");
  show(8, kPowerPerLever * p.vscroll[3].value() + kIdlePower_pct, "0.0");
  show(9, s.predkosc_wartosc_zadana, "0");
  show(10, kKmhPerMps * s.V, "0");
  show(13, s.wysokosc_wartosc_zadana, "0");
  show(14, s.wysokosc, "0");
  show(24, s.opadanie_wartosc_zadana, "#0.0");
  show(21, s.moc_silnik_lewy_wzgledna, "0");
  show(22, s.moc_silnik_prawy_wzgledna, "0");
  show(23, s.ster_wysokosci, "0.0");
  show(1, s.ster_wysokosci_do_wyswietlania, "0.0");
  show(33, s.lotka_lewa_zewn, "0.0");
  show(34, s.lotka_lewa_wewn, "0.0");
  show(35, s.lotka_prawa_wewn, "0.0");
  show(36, s.lotka_prawa_zewn, "0.0");
  show(11, s.Vpionowa, "0.0");
}

// The waiting limiter shows as a small yellow "As"; an acting limiter and the vertical-speed mode
// both show as "A". A text outside the four modes is shown as it stands, as not engaged.
void vertical_letter(Sim& sim) {
  const std::string& mode = sim.s.stan_auto_regulatora_opadania;
  Label& letter = sim.p.okno[5];
  std::string shown = mode;
  if (mode == kAktywny) shown = kAuto;
  if (mode == kOczekiwanie) shown = kWaitingLetter;

  if (shown == kWaitingLetter) {
    letter.fore = kYellow;
    letter.font_size = kWaitingLetterSize_pt;
    letter.bold = false;
  } else if (shown == kAuto) {
    letter.fore = kGreen;
    letter.bold = true;
  } else {
    letter.fore = kRed;
    letter.bold = true;
  }
  letter.caption = shown;
}

}  // namespace

void panel_refresh_step(Sim& sim) {
  Surface& signs = sim.p.surface(4);
  // The width is the control's, frame included.
  signs.resize(kLimiterSignsWidth_px - 2 * kPictureFramePx, signs.height_px());
  mode_letter_colours(sim);
  beam_caption(sim);
  altitude_letter_colours(sim);
  sim.p.okno[5].font_size = kModeLetterSize_pt;
  numeric_windows(sim);
  sim.p.okno[19].caption = sim.s.stan_auto_regulatora_wysokosci;
  vertical_letter(sim);
  sim.p.okno[4].caption = sim.s.stan_auto_reg_ILS_wysokosci;
  sim.p.okno[17].caption = sim.s.stan_auto_reg_kursu;
  sim.p.okno[15].caption = sim.s.stan_auto_reg_prekosci;
  chart_drawing(sim);
}

}  // namespace fd
