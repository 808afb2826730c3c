#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <string>

#include "panel/model/color.h"
#include "panel/model/label.h"

namespace fd {

// The colour of framed labels' and pictures' single-line borders.
inline constexpr Rgb kFrameColour{0, 0, 0};
// The ring around the control that has the keyboard: a bar or a button reached with Tab.
inline constexpr QColor kFocusRing{255, 176, 0};
inline constexpr int kFocusRingWidth_px = 2;

inline QColor to_qcolor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Twips to the window's logical pixels (15 to a pixel: the panel is laid out for 96 dpi).
int twips_to_px(int twips);
QRect to_px(const Placement& place);

// What an empty face stands for: labels use a narrow sans, which keeps the longer captions
// within their labels as the classic default face does; pictures use the plain sans.
enum class DefaultFace { Narrow, Plain };

// The face a control names, on the free fonts that stand in for it: "Arial" and
// "MS Sans Serif" on Liberation Sans, "Times New Roman" on Liberation Serif, the default face
// on Liberation Sans Narrow or Liberation Sans.
QFont face_font(const std::string& face, DefaultFace default_face);

// A label's font: its face at its size in points, bold or not.
QFont panel_font(const std::string& face, double size_pt, bool bold);

}  // namespace fd
