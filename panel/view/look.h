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

inline QColor to_qcolor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Twips to the window's logical pixels (15 to a pixel: the panel is laid out for 96 dpi).
int twips_to_px(int twips);
QRect to_px(const Placement& place);

// The font a control names, on the free faces that stand in for it: "Arial" and
// "MS Sans Serif" on Liberation Sans, "Times New Roman" on Liberation Serif, and the default
// font (an empty face) on Liberation Sans Narrow, which keeps the longer captions within their
// labels as the classic default face does.
QFont panel_font(const std::string& face, double size_pt, bool bold);

}  // namespace fd
