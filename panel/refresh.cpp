#include "panel/refresh.h"

#include <string>

#include "core/format.h"
#include "core/units.h"
#include "panel/charts.h"
#include "panel/model/controls.h"
#include "panel/shown_number.h"

namespace fd {

namespace {

constexpr int kLimiterSignsWidth_px = 28;
constexpr double kModeLetterSize_pt = 28;
constexpr double kWaitingLetterSize_pt = 22;
constexpr std::string_view kBeamActiveCaption = "ILS beam active";
constexpr std::string_view kBeamNotDetectedCaption = "ILS n. indicated";
constexpr std::string_view kWaitingLetter = "As";

Rgb engaged_colour(Mode mode) { return mode == Mode::Auto ? kGreen : kRed; }

void mode_letter_colours(const SimState& s, Panel& p) {
  p.okno[ctl::kSpeedLetter].fore = engaged_colour(s.stan_auto_reg_prekosci);
  p.okno[ctl::kCourseLetter].fore = engaged_colour(s.stan_auto_reg_kursu);
  if (s.stan_auto_reg_ILS_wysokosci == Mode::Auto) p.okno[ctl::kIlsLetter].fore = kGreen;
  if (s.stan_auto_reg_ILS_wysokosci == Mode::Manual) p.okno[ctl::kIlsLetter].fore = kRed;
}

// Before the first beam detection the caption is empty and the colours stay as they were.
void beam_caption(const SimState& s, Panel& p) {
  std::string_view caption;
  if (s.stan_wiazki_ILS == Beam::Active) {
    p.okno[ctl::kBeamCaption].fore = kGreen;
    caption = kBeamActiveCaption;
  } else if (s.stan_wiazki_ILS == Beam::NotDetected) {
    p.okno[ctl::kBeamCaption].fore = kGrey;
    p.okno[ctl::kIlsLetter].fore = kGrey;  // the approach cannot be had, whatever the mode
    caption = kBeamNotDetectedCaption;
  }
  p.okno[ctl::kBeamCaption].caption = caption;
}

void altitude_letter_colours(const SimState& s, Panel& p) {
  Label& letter = p.okno[ctl::kAltitudeLetter];
  letter.fore = kGreen;
  letter.back = kBlack;
  if (s.stan_auto_regulatora_wysokosci == Mode::Forced) {
    letter.fore = kBlack;
    letter.back = kRed;
  } else if (s.stan_auto_regulatora_wysokosci == Mode::Manual) {
    letter.fore = kRed;
  }
}

void numeric_windows(const SimState& s, Panel& p) {
  using namespace ctl;
  const std::string& separator = decimal_separator();
  auto show = [&p, &separator](int n, double value, const char* pattern) {
    p.okno[n].caption.show_number(value, pattern, separator, format_number);
  };
  show(kCourseWindow, s.kurs, "000.0");
  show(kCourseSetpointWindow, s.kurs_wartosc_zadana, "000.0");
  show(kHalfBankWindow, s.dk / 2, "000.0");
  show(kBankLimiterWindow, s.ogranicznik_przechylu, "00.0");
  show(kThrottlePowerWindow, kPowerPerLever * s.throttle_lever + kIdlePower_pct, "0.0");
  show(kSpeedSetpointWindow, s.predkosc_wartosc_zadana, "0");
  show(kSpeedWindow, kKmhPerMps * s.V, "0");
  show(kAltitudeSetpointWindow, s.wysokosc_wartosc_zadana, "0");
  show(kAltitudeWindow, s.wysokosc, "0");
  show(kVerticalSetpointWindow, s.opadanie_wartosc_zadana, "#0.0");
  show(kLeftEngineWindow, s.moc_silnik_lewy_wzgledna, "0");
  show(kRightEngineWindow, s.moc_silnik_prawy_wzgledna, "0");
  show(kElevatorWindow, s.ster_wysokosci, "0.0");
  show(kElevatorSmoothedWindow, s.ster_wysokosci_do_wyswietlania, "0.0");
  show(kLeftOuterAileronWindow, s.lotka_lewa_zewn, "0.0");
  show(kLeftInnerAileronWindow, s.lotka_lewa_wewn, "0.0");
  show(kRightInnerAileronWindow, s.lotka_prawa_wewn, "0.0");
  show(kRightOuterAileronWindow, s.lotka_prawa_zewn, "0.0");
  show(kVerticalSpeedWindow, s.Vpionowa, "0.0");
}

// The waiting limiter shows as a small yellow "As"; an acting limiter and the vertical-speed mode
// both show as "A". Any other mode is shown by its text, as not engaged.
void vertical_letter(const SimState& s, Panel& p) {
  const Mode mode = s.stan_auto_regulatora_opadania;
  Label& letter = p.okno[ctl::kVerticalLetter];
  if (mode == Mode::Waiting) {
    letter.fore = kYellow;
    letter.font_size = kWaitingLetterSize_pt;
    letter.bold = false;
    letter.caption = kWaitingLetter;
  } else if (mode == Mode::Auto || mode == Mode::Active) {
    letter.fore = kGreen;
    letter.bold = true;
    letter.caption = text_of(Mode::Auto);
  } else {
    letter.fore = kRed;
    letter.bold = true;
    letter.caption = text_of(mode);
  }
}

}  // namespace

void panel_refresh_step(const SimState& s, Panel& p) {
  Surface& signs = p.surface(ctl::kLimiterSigns);
  // The width is the control's, frame included.
  signs.resize(kLimiterSignsWidth_px - 2 * kPictureFramePx, signs.height_px());
  mode_letter_colours(s, p);
  beam_caption(s, p);
  altitude_letter_colours(s, p);
  p.okno[ctl::kVerticalLetter].font_size = kModeLetterSize_pt;
  numeric_windows(s, p);
  p.okno[ctl::kAltitudeLetter].caption = text_of(s.stan_auto_regulatora_wysokosci);
  vertical_letter(s, p);
  p.okno[ctl::kIlsLetter].caption = text_of(s.stan_auto_reg_ILS_wysokosci);
  p.okno[ctl::kCourseLetter].caption = text_of(s.stan_auto_reg_kursu);
  p.okno[ctl::kSpeedLetter].caption = text_of(s.stan_auto_reg_prekosci);
  chart_drawing(s, p);
}

}  // namespace fd
