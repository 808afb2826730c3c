#include "panel/diagnostics_print.h"

#include "core/format.h"
#include "panel/model/controls.h"
#include "panel/printed_rows.h"

namespace fd {

namespace {

constexpr double kLeftLabelX = 5, kLeftValueX = 180, kRightLabelX = 280, kRightValueX = 460;
constexpr double kRowPitch = 17, kFirstRowY = -10;  // row 0 starts above the top edge

PrintedRow row_of(const void* table, int r) {
  const DiagRow& row = (*static_cast<const DiagTable*>(table))[static_cast<std::size_t>(r)];
  return {row.label.view(), row.number, row.pattern.view()};
}

void print_table(Surface& surface, const PictureDesign& design, const DiagTable& table,
                 double label_x, double value_x) {
  const RowSource rows{&table, static_cast<int>(table.size()), row_of};
  const RowsLayout layout{label_x,          value_x,     kFirstRowY, kRowPitch,
                          design.font_size, design.bold, design.fore};
  const std::string& separator = decimal_separator();
  // A surface that draws only when read keeps the table and makes its texts then: the tick
  // writes the tables only before they are printed again.
  if (surface.print_rows(rows, layout, separator)) return;
  draw_rows(surface, rows, layout, separator);
}

}  // namespace

void diagnostics_print_step(const SimState& s, Panel& panel) {
  // Printed whether the picture is shown or not, so that it holds the tables the moment it is.
  const Picture& picture = panel.picture[ctl::kDiagnostics];
  Surface& surface = *picture.surface;
  surface.clear();
  // Forty-two numbers made into texts are most of a tick's work: not for a surface on which
  // they could never be seen.
  if (!surface.keeps_image()) return;
  print_table(surface, picture.design, s.diag_left, kLeftLabelX, kLeftValueX);
  print_table(surface, picture.design, s.diag_right, kRightLabelX, kRightValueX);
}

}  // namespace fd
