/*
 * Converts the panel model's twip placements to pixels and its font names to Qt fonts on freely
 * available faces.
 */
#include "view/look.h"

#include <algorithm>
#include <cmath>

#include "panel/model/panel.h"

namespace fd {

namespace {
constexpr double kMinSize_pt = 1;
constexpr double kMaxSize_pt = 500;
}  // namespace

int twips_to_px(int twips) {
  // Rounds to the nearest pixel, halves away from zero; to_px rounds position and size separately,
  // so a right edge can land a pixel off the rounded sum.
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

QRect to_px(const Placement& place) {
  return QRect(twips_to_px(place.left), twips_to_px(place.top), twips_to_px(place.width),
               twips_to_px(place.height));
}

QFont face_font(const std::string& face, DefaultFace default_face) {
  QFont font;
  if (face == "Times New Roman") {
    font.setFamily(QStringLiteral("Liberation Serif"));
    font.setStyleHint(QFont::Serif);
  } else if (face == "Arial" || face == "MS Sans Serif") {
    font.setFamily(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
  } else if (face.empty()) {
    font.setFamily(default_face == DefaultFace::Narrow ? QStringLiteral("Liberation Sans Narrow")
                                                       : QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
  } else {
    // Any other face is asked for by name with no style hint, which leaves the fallback to Qt's
    // font matching.
    font.setFamily(QString::fromStdString(face));
  }
  return font;
}

QFont panel_font(const std::string& face, double size_pt, bool bold) {
  QFont font = face_font(face, DefaultFace::Narrow);
  // Qt refuses sizes of 0 or less; absurd sizes would only stall the text layout.
  font.setPointSizeF(std::isfinite(size_pt) ? std::clamp(size_pt, kMinSize_pt, kMaxSize_pt) : 1);
  font.setBold(bold);
  return font;
}

}  // namespace fd
