#pragma once

#include <string>

#include "panel/model/caption.h"
#include "panel/model/color.h"

namespace fd {

enum class Align { Left, Centre, Right };

// Where a control sits in the window's client area, in twips (15 twips to a pixel).
struct Placement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A label of the panel: a display window, a caption, a preset label or a single label.
// The view draws it from these fields alone.
struct Label {
  bool exists = false;  // false for the gaps in a control array (no Okno_wyswietlania(26))
  Placement place;
  Caption caption;  // UTF-8
  Rgb fore = kBlack;
  Rgb back = kWindowBackground;
  bool transparent = false;  // no background of its own: the panel shows through
  std::string font_face;     // empty: the toolkit's default font
  double font_size = 8.25;   // points
  bool bold = false;
  Align align = Align::Left;
  bool framed = false;
  bool visible = true;
};

}  // namespace fd
