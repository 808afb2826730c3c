#include "panel/refresh.h"

#include <array>
#include <optional>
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

using Labels = DisplayWindows::Labels;

// The ILS letter's colour as one refresh leaves it: its mode's colour, or grey without the
// beam; unchanged in the modes between.
std::optional<Rgb> ils_letter_colour(Mode ils, Beam beam) {
  if (beam == Beam::NotDetected) return kGrey;  // the approach cannot be had, whatever the mode
  if (ils == Mode::Auto) return kGreen;
  if (ils == Mode::Manual) return kRed;
  return std::nullopt;
}

// Before the first beam detection the caption is empty and the colour stays as it was.
std::optional<Rgb> beam_caption_colour(Beam beam) {
  if (beam == Beam::Active) return kGreen;
  if (beam == Beam::NotDetected) return kGrey;
  return std::nullopt;
}

void mode_letter_colours(const ShownValues& v, Labels& okno) {
  okno[ctl::kSpeedLetter].fore = engaged_colour(v.speed_mode);
  okno[ctl::kCourseLetter].fore = engaged_colour(v.course_mode);
  if (v.ils_letter_colour) okno[ctl::kIlsLetter].fore = *v.ils_letter_colour;
}

void beam_caption(const ShownValues& v, Labels& okno) {
  if (v.beam_caption_colour) okno[ctl::kBeamCaption].fore = *v.beam_caption_colour;
  okno[ctl::kBeamCaption].caption = v.beam == Beam::Active        ? kBeamActiveCaption
                                    : v.beam == Beam::NotDetected ? kBeamNotDetectedCaption
                                                                  : std::string_view();
}

void altitude_letter_colours(const ShownValues& v, Labels& okno) {
  Label& letter = okno[ctl::kAltitudeLetter];
  letter.fore = kGreen;
  letter.back = kBlack;
  if (v.altitude_mode == Mode::Forced) {
    letter.fore = kBlack;
    letter.back = kRed;
  } else if (v.altitude_mode == Mode::Manual) {
    letter.fore = kRed;
  }
}

// The numeric windows in the order of ShownValues::numbers, with their patterns.
struct NumericWindow {
  int n;
  const char* pattern;
};
constexpr std::array<NumericWindow, ShownValues::kNumbers> kNumericWindows{{
    {ctl::kCourseWindow, "000.0"},
    {ctl::kCourseSetpointWindow, "000.0"},
    {ctl::kHalfBankWindow, "000.0"},
    {ctl::kBankLimiterWindow, "00.0"},
    {ctl::kThrottlePowerWindow, "0.0"},
    {ctl::kSpeedSetpointWindow, "0"},
    {ctl::kSpeedWindow, "0"},
    {ctl::kAltitudeSetpointWindow, "0"},
    {ctl::kAltitudeWindow, "0"},
    {ctl::kVerticalSetpointWindow, "#0.0"},
    {ctl::kLeftEngineWindow, "0"},
    {ctl::kRightEngineWindow, "0"},
    {ctl::kElevatorWindow, "0.0"},
    {ctl::kElevatorSmoothedWindow, "0.0"},
    {ctl::kLeftOuterAileronWindow, "0.0"},
    {ctl::kLeftInnerAileronWindow, "0.0"},
    {ctl::kRightInnerAileronWindow, "0.0"},
    {ctl::kRightOuterAileronWindow, "0.0"},
    {ctl::kVerticalSpeedWindow, "0.0"},
}};

void take_numbers(const SimState& s, ShownValues& v) {
  v.numbers = {s.kurs,
               s.kurs_wartosc_zadana,
               s.dk / 2,
               s.ogranicznik_przechylu,
               kPowerPerLever * s.throttle_lever + kIdlePower_pct,
               s.predkosc_wartosc_zadana,
               kKmhPerMps * s.V,
               s.wysokosc_wartosc_zadana,
               s.wysokosc,
               s.opadanie_wartosc_zadana,
               s.moc_silnik_lewy_wzgledna,
               s.moc_silnik_prawy_wzgledna,
               s.ster_wysokosci,
               s.ster_wysokosci_do_wyswietlania,
               s.lotka_lewa_zewn,
               s.lotka_lewa_wewn,
               s.lotka_prawa_wewn,
               s.lotka_prawa_zewn,
               s.Vpionowa};
}

void numeric_windows(const ShownValues& v, Labels& okno) {
  for (std::size_t i = 0; i < kNumericWindows.size(); ++i) {
    const NumericWindow& w = kNumericWindows[i];
    okno[static_cast<std::size_t>(w.n)].caption.show_number(v.numbers[i], w.pattern, v.separator,
                                                            format_number);
  }
}

// The waiting limiter shows as a small yellow "As"; an acting limiter and the vertical-speed mode
// both show as "A". Any other mode is shown by its text, as not engaged.
void vertical_letter(Mode mode, Label& letter) {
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

// The state as the refresh shows it; `after` holds what an earlier refresh, not yet written,
// left for the colours this one leaves alone.
void take_values(const SimState& s, ShownValues& v, const ShownValues* after) {
  take_numbers(s, v);
  const std::string& separator = decimal_separator();
  if (v.separator != separator) v.separator = separator;
  v.speed_mode = s.stan_auto_reg_prekosci;
  v.course_mode = s.stan_auto_reg_kursu;
  v.ils_mode = s.stan_auto_reg_ILS_wysokosci;
  v.altitude_mode = s.stan_auto_regulatora_wysokosci;
  v.vertical_mode = s.stan_auto_regulatora_opadania;
  v.beam = s.stan_wiazki_ILS;
  v.frozen_windows = s.conditions.failures.frozen_windows;
  const std::optional<Rgb> ils = ils_letter_colour(v.ils_mode, v.beam);
  const std::optional<Rgb> beam = beam_caption_colour(v.beam);
  v.ils_letter_colour = ils || after == nullptr ? ils : after->ils_letter_colour;
  v.beam_caption_colour = beam || after == nullptr ? beam : after->beam_caption_colour;
}

void resize_signs(Panel& p) {
  Surface& signs = p.surface(ctl::kLimiterSigns);
  // The width is the control's, frame included.
  signs.resize(kLimiterSignsWidth_px - 2 * kPictureFramePx, signs.height_px());
}

}  // namespace

namespace {

void write_every_window(const ShownValues& v, DisplayWindows::Labels& okno) {
  mode_letter_colours(v, okno);
  beam_caption(v, okno);
  altitude_letter_colours(v, okno);
  okno[ctl::kVerticalLetter].font_size = kModeLetterSize_pt;
  numeric_windows(v, okno);
  okno[ctl::kAltitudeLetter].caption = text_of(v.altitude_mode);
  vertical_letter(v.vertical_mode, okno[ctl::kVerticalLetter]);
  okno[ctl::kIlsLetter].caption = text_of(v.ils_mode);
  okno[ctl::kCourseLetter].caption = text_of(v.course_mode);
  okno[ctl::kSpeedLetter].caption = text_of(v.speed_mode);
}

}  // namespace

void write_display_windows(const ShownValues& v, DisplayWindows::Labels& okno) {
  if (v.frozen_windows == 0) return write_every_window(v, okno);
  // A failed window goes on showing what it showed, whatever the refresh writes.
  const DisplayWindows::Labels before = okno;
  write_every_window(v, okno);
  for (std::size_t n = 0; n < okno.size() && n < 32; ++n)
    if (v.frozen_windows & (std::uint32_t{1} << n)) okno[n] = before[n];
}

void panel_refresh_step(const SimState& s, Panel& p) {
  resize_signs(p);
  ShownValues v;
  take_values(s, v, nullptr);
  write_display_windows(v, p.okno.all());
  chart_drawing(s, p);
}

void DeferredRefresh::step(const SimState& s, Panel& p) {
  resize_signs(p);
  // A refresh still unwritten hands on the colours this one would leave as they are.
  const bool unwritten = p.okno.deferred_by(this);
  take_values(s, values_, unwritten ? &values_ : nullptr);
  p.okno.defer(&write, this);
  chart_drawing(s, p);
}

void DeferredRefresh::write(void* self, DisplayWindows::Labels& okno) {
  write_display_windows(static_cast<DeferredRefresh*>(self)->values_, okno);
}

}  // namespace fd
