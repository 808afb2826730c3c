#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "panel/model/controls.h"

namespace fd {

// The one table of the names the panel's controls go by, in scripts, saved flights,
// recordings, traces and the window alike: a family's name, then either the member's index in
// brackets (Okno_wyswietlania[4]) or its number after the name (VScroll4, Label3, Timer2).
enum class Control { DisplayWindow, CaptionLabel, PresetLabel, SingleLabel, Bar, Picture, Timer };

struct ControlFamily {
  Control control;
  std::string_view name;
  bool indexed;  // a label array, its members by index
  int first;
  int last;
};

inline constexpr ControlFamily kControlFamilies[] = {
    {Control::DisplayWindow, "Okno_wyswietlania", true, 0, ctl::kDisplayWindowCount - 1},
    {Control::CaptionLabel, "Etykietka", true, 0, ctl::kCaptionLabelCount - 1},
    {Control::PresetLabel, "gotowy_zestaw", true, 0, ctl::kPresetLabelCount - 1},
    {Control::SingleLabel, "Label", false, ctl::kFirstSingleLabel, ctl::kLastSingleLabel},
    {Control::Bar, "VScroll", false, ctl::kFirstBar, ctl::kLastBar},
    {Control::Picture, "Picture", false, ctl::kFirstPicture, ctl::kLastPicture},
    {Control::Timer, "Timer", false, ctl::kFirstTimer, ctl::kLastTimer},
};

// The window itself, and the two diagnostics tables it prints (rows by index).
inline constexpr std::string_view kFormName = "Form1";
inline constexpr std::string_view kDiagLeftName = "diag_left";
inline constexpr std::string_view kDiagRightName = "diag_right";

constexpr const ControlFamily& family_of(Control c) {
  return kControlFamilies[static_cast<int>(c)];
}
// The family a script names, or null.
const ControlFamily* family_named(std::string_view name);

// A member's whole name: "Okno_wyswietlania[4]", "VScroll4".
std::string control_name(Control c, int n);
// The number of a numbered family's member written whole ("VScroll4" gives 4), when it lies in
// the family's range and is written without leading zeros.
std::optional<int> numbered_member(Control c, std::string_view word);

}  // namespace fd
