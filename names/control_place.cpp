/*
 * Gives the present placement of control n in family c: label-array members through the array's
 * span of panel labels, single labels, bars and pictures through the panel itself, and nothing for
 * a timer.
 */
#include "names/control_place.h"

#include "names/names.h"

namespace fd {

std::optional<Placement> control_place(Panel& panel, Control c, int n) {
  const auto at = static_cast<std::size_t>(n);
  switch (c) {
    case Control::DisplayWindow:
    case Control::CaptionLabel:
    case Control::PresetLabel:
      return find_label_array(family_of(c).name)->members(panel)[at].place;
    case Control::SingleLabel:
      return panel.single_label(n).place;
    case Control::Bar:
      return panel.vscroll.at(at).place();
    case Control::Picture:
      return panel.picture.at(at).design.place;
    case Control::Timer:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace fd
