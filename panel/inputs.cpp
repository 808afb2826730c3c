/*
 * Turns the operator's clicks, presses and scrolls on the panel into calls on the simulation.
 * Display-window clicks toggle autopilot modes or request flaps and gear, caption presses start
 * and stop the held-roll timers, and bars move setpoints. Each handler works on the shared `sim.s`
 * state and `sim.p` panel, and sets captions and colours beside each call so that the panel shows
 * the choice.
 */
#include "panel/inputs.h"

#include <cstddef>

#include "autopilot/heading.h"
#include "autopilot/modes.h"
#include "core/fuel_flaps_gear.h"
#include "core/presets.h"
#include "core/tick_interval.h"
#include "panel/charts.h"

namespace fd {

namespace {
// Display windows that take a click.
constexpr int kIlsLetter = 4;
constexpr int kVerticalLetter = 5;
constexpr int kFlaps0Button = 12;
constexpr int kSpeedLetter = 15;
constexpr int kCourseSourceIndicator = 16;
constexpr int kCourseLetter = 17;
constexpr int kAltitudeSourceIndicator = 18;
constexpr int kAltitudeLetter = 19;
constexpr int kFlaps40Button = 20;
constexpr int kGearUpButton = 27;
constexpr int kGearDownButton = 28;

constexpr int kFlapsUp = 0;
constexpr int kFlapsDown = 40;

// The caption above the vertical column says what VScroll5 sets.
constexpr int kVerticalColumnCaption = 0;
constexpr const char* kControllerCaption = "Controler [m/s]";
constexpr const char* kLimiterCaption = "Limiter [m/s]";
constexpr const char* kCoupledSource = "R";
constexpr const char* kOperatorSource = "L";

constexpr int kRollRightLabel = 5;
constexpr int kRollLeftLabel = 6;
constexpr int kRollRightTimer = 3;
constexpr int kRollLeftTimer = 4;

constexpr int kFirstSetpointBar = 1;
constexpr int kLastBar = 6;

// True only for an index inside `labels` whose entry exists; a negative or too large `n` is
// refused before it indexes.
template <typename Array>
bool exists(const Array& labels, int n) {
  return n >= 0 && static_cast<std::size_t>(n) < labels.size() && labels[n].exists;
}

void show_setpoint_source(Panel& p, const char* caption, Rgb colour) {
  for (int n : {kAltitudeSourceIndicator, kCourseSourceIndicator}) {
    p.okno[n].caption = caption;
    p.okno[n].fore = colour;
  }
}

// The pair acts as a two-way switch: the chosen window takes the colour and its partner goes back
// to white, whatever either showed before.
void mark_selected(Panel& p, int chosen, Rgb chosen_colour, int other) {
  p.okno[chosen].fore = chosen_colour;
  p.okno[other].fore = kWhite;
}

void click_ils_letter(Sim& sim) {
  // The captions go first: the beam judgement that ends the toggle may take them back.
  if (sim.s.stan_auto_reg_ILS_wysokosci == kAuto) {
    show_setpoint_source(sim.p, kOperatorSource, kGrey);
  } else {
    show_setpoint_source(sim.p, kCoupledSource, kGreen);
    sim.p.etykietka[kVerticalColumnCaption].caption = kLimiterCaption;
  }
  toggle_ils_approach(sim);
}

void click_vertical_letter(Sim& sim) {
  // Read before the toggle, which flips the state: engaging means it was not automatic, so the
  // caption changes only when the mode is switched on.
  const bool engaging = sim.s.stan_auto_regulatora_opadania != kAuto;
  toggle_vertical_speed_mode(sim);
  if (engaging) sim.p.etykietka[kVerticalColumnCaption].caption = kControllerCaption;
}

void click_altitude_letter(Sim& sim) {
  // Same order as the vertical letter: only an engaging click names the column a limiter.
  const bool engaging = sim.s.stan_auto_regulatora_wysokosci != kAuto;
  toggle_altitude_mode(sim);
  if (engaging) sim.p.etykietka[kVerticalColumnCaption].caption = kLimiterCaption;
}
}  // namespace

// Window numbers without a case here take no click and are ignored.
void click_display_window(Sim& sim, int n) {
  Panel& p = sim.p;
  switch (n) {
    case kSpeedLetter:
      toggle_speed_mode(sim);
      break;
    case kCourseLetter:
      toggle_course_mode(sim);
      break;
    case kIlsLetter:
      click_ils_letter(sim);
      break;
    case kVerticalLetter:
      click_vertical_letter(sim);
      break;
    case kAltitudeLetter:
      click_altitude_letter(sim);
      break;
    case kFlaps0Button:
      request_flaps(sim, kFlapsUp);
      mark_selected(p, kFlaps0Button, kRed, kFlaps40Button);
      break;
    case kFlaps40Button:
      request_flaps(sim, kFlapsDown);
      mark_selected(p, kFlaps40Button, kRed, kFlaps0Button);
      break;
    case kGearDownButton:
      request_gear(sim, true);
      mark_selected(p, kGearDownButton, kDullGreen, kGearUpButton);
      break;
    case kGearUpButton:
      request_gear(sim, false);
      mark_selected(p, kGearUpButton, kDullGreen, kGearDownButton);
      break;
    default:
      break;
  }
}

void press_caption_label(Sim& sim, int n) {
  if (!exists(sim.p.etykietka, n)) return;
  // Pressing any other caption stops both held rolls.
  sim.p.timers.set_enabled(kRollRightTimer, n == kRollRightLabel);
  sim.p.timers.set_enabled(kRollLeftTimer, n == kRollLeftLabel);
}

void release_caption_label(Sim& sim, int n) {
  // Releasing any existing caption stops both rolls, whichever was running.
  if (!exists(sim.p.etykietka, n)) return;
  sim.p.timers.set_enabled(kRollRightTimer, false);
  sim.p.timers.set_enabled(kRollLeftTimer, false);
}

void click_caption_label(Sim& sim, int n) {
  // A click does a single roll step; the held roll comes from the timers that press and release
  // switch.
  if (n == kRollRightLabel) roll_right_step(sim.s);
  if (n == kRollLeftLabel) roll_left_step(sim.s);
}

void click_preset_label(Sim& sim, int n) {
  // Indices outside 0 to `kPresetCount` - 1 are ignored.
  if (n < 0 || n >= kPresetCount) return;
  apply_preset(sim, n);
}

void click_label1(Sim& sim) { toggle_tick_interval(sim.p); }

void click_label3(Sim& sim) { chart_clearing(sim); }

void operator_scroll(Sim& sim, int bar, int value) {
  // Only bars 1 to 6 take an operator's value; bar 0 and any higher index are passed over.
  if (bar < kFirstSetpointBar || bar > kLastBar) return;
  sim.p.vscroll[bar].set_value(value);
}

}  // namespace fd
