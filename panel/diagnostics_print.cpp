#include "panel/diagnostics_print.h"

#include "core/format.h"
#include "panel/model/controls.h"

namespace fd {

namespace {

constexpr double kLeftLabelX = 5, kLeftValueX = 180, kRightLabelX = 280, kRightValueX = 460;
constexpr double kRowPitch = 17, kFirstRowY = -10;  // row 0 starts above the top edge

// The values: a surface that draws only when read keeps the numbers and makes their texts then.
void print_values(Surface& picture, const PictureDesign& design, const DiagTable& table, double x) {
  const std::string& separator = decimal_separator();
  for (int r = 0; r < static_cast<int>(table.size()); ++r) {
    const DiagRow& row = table[r];
    const double y = kRowPitch * r + kFirstRowY;
    if (!row.pattern.empty() && picture.number_text(x, y, row.number, row.pattern, separator,
                                                    design.font_size, design.bold, design.fore))
      continue;
    picture.text(x, y, row.value(), design.font_size, design.bold, design.fore);
  }
}

template <typename Text>
void print_column(Surface& picture, const PictureDesign& design, const DiagTable& table, double x,
                  Text text_of) {
  for (int r = 0; r < static_cast<int>(table.size()); ++r) {
    picture.text(x, kRowPitch * r + kFirstRowY, text_of(table[r]), design.font_size, design.bold,
                 design.fore);
  }
}

std::string_view label_of(const DiagRow& row) { return row.label; }

}  // namespace

void diagnostics_print_step(const SimState& s, Panel& panel) {
  // Printed whether the picture is shown or not, so that it holds the tables the moment it is.
  const Picture& picture = panel.picture[ctl::kDiagnostics];
  Surface& surface = *picture.surface;
  surface.clear();
  // Forty-two numbers made into texts are most of a tick's work: not for a surface on which
  // they could never be seen.
  if (!surface.keeps_image()) return;
  print_column(surface, picture.design, s.diag_left, kLeftLabelX, label_of);
  print_values(surface, picture.design, s.diag_left, kLeftValueX);
  print_column(surface, picture.design, s.diag_right, kRightLabelX, label_of);
  print_values(surface, picture.design, s.diag_right, kRightValueX);
}

}  // namespace fd
