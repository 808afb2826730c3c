/*
 * Implements the steps' panel interfaces by writing the panel's controls and timers directly. Flap
 * and gear motion is the enabling of their timers; resting positions, setpoint sources, the speed
 * window, the stall warning and the touchdown verdict are colours, captions and visibility on
 * labels; the limiter signs are drawn on a picture surface.
 */
#include "deck/panel_ports.h"

#include "panel/model/controls.h"

namespace fd {

namespace {
// Where the limiter signs sit on their picture, pixels.
constexpr double kPlusX = 5, kPlusY = -2;
constexpr double kMinusX = 8, kMinusY = 11;

constexpr const char* kSourceLocal = "L";
constexpr Rgb kSourceLocalColour = kGrey;
}  // namespace

// The flap moves while its timer is enabled; stopping is disabling it.
void PanelPorts::run_flap_motion(bool running) { p_.timers.set_enabled(ctl::kFlapTimer, running); }

void PanelPorts::run_gear_motion(bool running) { p_.timers.set_enabled(ctl::kGearTimer, running); }

// Only the button of the resting position is recoloured; the other keeps whatever colour it had.
void PanelPorts::show_flaps_at_rest(bool down) {
  // The refresh never writes the buttons, the source indicators or the speed window's colours:
  // these writes need not wait for it.
  p_.okno.beside_deferred(down ? ctl::kFlaps40Button : ctl::kFlaps0Button).fore = kDullGreen;
}

void PanelPorts::show_gear_at_rest(bool down) {
  // Gear down shows green, up shows light grey.
  p_.etykietka[ctl::kGearIndicator].fore = down ? kGreen : kLightGrey;
}

void PanelPorts::show_signs() {
  const PictureDesign& design = p_.picture[ctl::kLimiterSigns].design;
  Surface& surface = p_.surface(ctl::kLimiterSigns);
  // Drawn in the picture's own font size, weight and colour.
  surface.text(kPlusX, kPlusY, "+", design.font_size, design.bold, design.fore);
  surface.text(kMinusX, kMinusY, "-", design.font_size, design.bold, design.fore);
}

void PanelPorts::clear_signs() { p_.surface(ctl::kLimiterSigns).clear(); }

void PanelPorts::mark_local() {
  for (int n : {ctl::kAltitudeSourceIndicator, ctl::kCourseSourceIndicator}) {
    Label& indicator = p_.okno.beside_deferred(n);
    indicator.caption = kSourceLocal;
    indicator.fore = kSourceLocalColour;
  }
}

void PanelPorts::show_stall_warning(bool shown) {
  p_.etykietka[ctl::kStallWarning].visible = shown;
}

void PanelPorts::show_speed_window(SpeedWindowLook look) {
  Label& window = p_.okno.beside_deferred(ctl::kSpeedWindow);
  // Stall is red with black text, caution yellow with black text, normal black with white text.
  switch (look) {
    case SpeedWindowLook::Stall:
      window.back = kRed;
      window.fore = kBlack;
      break;
    case SpeedWindowLook::Caution:
      window.back = kYellow;
      window.fore = kBlack;
      break;
    case SpeedWindowLook::Normal:
      window.back = kBlack;
      window.fore = kWhite;
      break;
  }
}

// Only hidden: the caption stays until the next verdict writes it.
void PanelPorts::hide_verdict() { p_.etykietka[ctl::kTouchdownVerdict].visible = false; }

void PanelPorts::show_verdict(const char* verdict) {
  Label& label = p_.etykietka[ctl::kTouchdownVerdict];
  label.visible = true;
  label.caption = verdict;
}

}  // namespace fd
