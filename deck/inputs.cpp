/*
 * Routes each operator event to the simulation operation it calls, then tells the observers with
 * the input as it took effect. Mode letters toggle their loops and adjust the source indicators
 * and the vertical column's caption around the toggle. Flap and gear buttons request the move and
 * recolour their pair, and caption presses enable the held-roll timers. Inputs aimed at labels
 * that do not exist, or presets out of range, are dropped without being told; any other input is
 * told once, after its action.
 */
#include "deck/inputs.h"

#include <algorithm>
#include <cstddef>

#include "autopilot/heading.h"
#include "core/fuel_flaps_gear.h"
#include "core/presets.h"
#include "deck/steps.h"
#include "deck/tick_interval.h"
#include "panel/model/controls.h"

namespace fd {

namespace {
// The caption above the vertical column says what VScroll5 sets.
constexpr const char* kControllerCaption = "Controler [m/s]";
constexpr const char* kLimiterCaption = "Limiter [m/s]";
// Shown in green on both source indicators while the ILS couples the setpoints; the operator's
// letter below is shown in grey.
constexpr const char* kCoupledSource = "R";
constexpr const char* kOperatorSource = "L";

// False for a negative index, one past the array, or a member the panel's shape leaves out, so
// callers may pass any n.
template <typename Array>
bool exists(const Array& labels, int n) {
  return n >= 0 && static_cast<std::size_t>(n) < labels.size() && labels[n].exists;
}

// Writes the same caption and colour to both the altitude and the course source indicators.
void show_setpoint_source(Panel& p, const char* caption, Rgb colour) {
  for (int n : {ctl::kAltitudeSourceIndicator, ctl::kCourseSourceIndicator}) {
    p.okno[n].caption = caption;
    p.okno[n].fore = colour;
  }
}

// The chosen button takes its colour and the other of its pair goes back to white, so only one of
// each pair stands out.
void mark_selected(Panel& p, int chosen, Rgb chosen_colour, int other) {
  p.okno[chosen].fore = chosen_colour;
  p.okno[other].fore = kWhite;
}

void click_ils_letter(Sim& sim) {
  // The captions go first: the beam judgement that ends the toggle may take them back.
  if (sim.s.stan_auto_reg_ILS_wysokosci == Mode::Auto) {
    // Coupled now, so this click releases the approach; otherwise it engages, and the column is
    // relabelled as the limiter.
    show_setpoint_source(sim.p, kOperatorSource, kGrey);
  } else {
    show_setpoint_source(sim.p, kCoupledSource, kGreen);
    sim.p.etykietka[ctl::kVerticalColumnCaption].caption = kLimiterCaption;
  }
  toggle_ils_approach(sim);
}

void click_vertical_letter(Sim& sim) {
  // Read before the toggle changes the mode. Only engaging relabels the column; releasing leaves
  // the caption as it was.
  const bool engaging = sim.s.stan_auto_regulatora_opadania != Mode::Auto;
  toggle_vertical_speed_mode(sim);
  if (engaging) sim.p.etykietka[ctl::kVerticalColumnCaption].caption = kControllerCaption;
}

// Stamps the input with the clock as it stands once the action has run.
void tell(Sim& sim, const OperatorInput& input) { tell_observers(sim, input, sim.p.timers.now()); }

using Kind = OperatorInput::Kind;

void click_altitude_letter(Sim& sim) {
  const bool engaging = sim.s.stan_auto_regulatora_wysokosci != Mode::Auto;
  toggle_altitude_mode(sim);
  if (engaging) sim.p.etykietka[ctl::kVerticalColumnCaption].caption = kLimiterCaption;
}
}  // namespace

void click_display_window(Sim& sim, int n) {
  Panel& p = sim.p;
  switch (n) {
    case ctl::kSpeedLetter:
      toggle_speed_mode(sim);
      break;
    case ctl::kCourseLetter:
      toggle_course_mode(sim);
      break;
    case ctl::kIlsLetter:
      click_ils_letter(sim);
      break;
    case ctl::kVerticalLetter:
      click_vertical_letter(sim);
      break;
    case ctl::kAltitudeLetter:
      click_altitude_letter(sim);
      break;
    case ctl::kFlaps0Button:
      request_flaps(sim, kFlapsUp_deg);
      mark_selected(p, ctl::kFlaps0Button, kRed, ctl::kFlaps40Button);
      break;
    case ctl::kFlaps40Button:
      request_flaps(sim, kFlapsDown_deg);
      mark_selected(p, ctl::kFlaps40Button, kRed, ctl::kFlaps0Button);
      break;
    case ctl::kGearDownButton:
      request_gear(sim, true);
      mark_selected(p, ctl::kGearDownButton, kDullGreen, ctl::kGearUpButton);
      break;
    case ctl::kGearUpButton:
      request_gear(sim, false);
      mark_selected(p, ctl::kGearUpButton, kDullGreen, ctl::kGearDownButton);
      break;
    default:
      break;
  }
  // Reached for any n, including windows that take no click, so observers hear those clicks too.
  tell(sim, {.kind = Kind::click_display_window, .n = n});
}

void press_caption_label(Sim& sim, int n) {
  if (!exists(sim.p.etykietka, n)) return;
  // Pressing any other caption stops both held rolls.
  sim.p.timers.set_enabled(ctl::kRollRightTimer, n == ctl::kRollRightLabel);
  sim.p.timers.set_enabled(ctl::kRollLeftTimer, n == ctl::kRollLeftLabel);
  tell(sim, {.kind = Kind::press_caption_label, .n = n});
}

// Either label's release stops both rolls.
void release_caption_label(Sim& sim, int n) {
  if (!exists(sim.p.etykietka, n)) return;
  sim.p.timers.set_enabled(ctl::kRollRightTimer, false);
  sim.p.timers.set_enabled(ctl::kRollLeftTimer, false);
  tell(sim, {.kind = Kind::release_caption_label, .n = n});
}

// Unlike a press, this has no existence check: any n is told, and only the two roll labels move
// the flight.
void click_caption_label(Sim& sim, int n) {
  if (n == ctl::kRollRightLabel) roll_right_step(sim.s);
  if (n == ctl::kRollLeftLabel) roll_left_step(sim.s);
  tell(sim, {.kind = Kind::click_caption_label, .n = n});
}

void click_preset_label(Sim& sim, int n) {
  if (n < 0 || n >= kPresetCount) return;
  apply_preset(sim, n);
  tell(sim, {.kind = Kind::click_preset_label, .n = n});
}

void click_label1(Sim& sim) {
  toggle_tick_interval(sim.p);
  tell(sim, {.kind = Kind::click_label1});
}

void click_label3(Sim& sim) {
  chart_clearing(sim);
  tell(sim, {.kind = Kind::click_label3});
}

bool takes_clicks(Control family, int n) {
  switch (family) {
    case Control::DisplayWindow:
      return n == ctl::kSpeedLetter || n == ctl::kCourseLetter || n == ctl::kIlsLetter ||
             n == ctl::kVerticalLetter || n == ctl::kAltitudeLetter || n == ctl::kFlaps0Button ||
             n == ctl::kFlaps40Button || n == ctl::kGearDownButton || n == ctl::kGearUpButton;
    case Control::CaptionLabel:
      return n == ctl::kRollRightLabel || n == ctl::kRollLeftLabel;
    case Control::PresetLabel:
      return n >= 0 && n < kPresetCount;
    case Control::SingleLabel:
      return n == ctl::kTickIntervalLabel || n == ctl::kClearMapsLabel;
    default:
      return false;
  }
}

void operator_scroll(Sim& sim, int bar, int value) {
  if (bar < ctl::kFirstBar || bar > ctl::kLastBar) return;
  const ScrollBar& scroll_bar = sim.p.vscroll[bar];
  // A bar with range 0 to 100 given 150 moves to 100; observers hear the clamped value, so a
  // replay moves it the same way.
  value = std::clamp(value, scroll_bar.low(), scroll_bar.high());
  scroll_bar.operator_move(value);
  tell(sim, {.kind = Kind::scroll, .n = bar, .value = value});
}

bool operator_step(Sim& sim) {
  // Taken before the event runs, since running it moves the clock. A step with no enabled timer is
  // not told.
  const std::int64_t at = sim.p.timers.now();
  if (!sim.p.timers.run_next()) return false;
  tell_observers(sim, {.kind = Kind::step}, at);
  return true;
}

void tell_observers(Sim& sim, const OperatorInput& input, std::int64_t at_ms) {
  // Copy: an observer may leave (a play taken over) while it is told.
  const std::vector<InputObserver*> observers = sim.observers;
  for (InputObserver* o : observers) o->operator_input(sim, input, at_ms);
}

}  // namespace fd
