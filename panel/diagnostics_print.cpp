#include "panel/diagnostics_print.h"

namespace fd {

namespace {

constexpr int kDiagnostics = 5;
constexpr double kLeftLabelX = 5, kLeftValueX = 180, kRightLabelX = 280, kRightValueX = 460;
constexpr double kRowPitch = 17, kFirstRowY = -10;  // row 0 starts above the top edge

void print_column(Surface& picture, const PictureSpec& spec, const DiagTable& table, double x,
                  std::string DiagRow::*field) {
  for (int r = 0; r < static_cast<int>(table.size()); ++r) {
    picture.text(x, kRowPitch * r + kFirstRowY, table[r].*field, spec.font_size, spec.bold,
                 spec.fore);
  }
}

}  // namespace

void diagnostics_print_step(Sim& sim) {
  const Picture& picture = sim.p.picture[kDiagnostics];
  // Hidden, the print could not be seen: the first tick after the picture is shown prints it.
  if (!picture.spec.visible) return;
  Surface& surface = *picture.surface;
  surface.clear();
  print_column(surface, picture.spec, sim.s.diag_left, kLeftLabelX, &DiagRow::label);
  print_column(surface, picture.spec, sim.s.diag_left, kLeftValueX, &DiagRow::value);
  print_column(surface, picture.spec, sim.s.diag_right, kRightLabelX, &DiagRow::label);
  print_column(surface, picture.spec, sim.s.diag_right, kRightValueX, &DiagRow::value);
}

}  // namespace fd
