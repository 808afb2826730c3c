#include "panel/diagnostics_print.h"

#include <array>

#include "core/format.h"
#include "panel/model/controls.h"
#include "panel/printed_rows.h"

namespace fd {

namespace {

constexpr double kLeftLabelX = 5, kLeftValueX = 180, kRightLabelX = 280, kRightValueX = 460;
constexpr double kRowPitch = 17, kFirstRowY = -10;  // row 0 starts above the top edge

using PrintedTable = std::array<PrintedRow, std::tuple_size_v<DiagTable>>;

// The rows as views of the table's texts; false when one of them is a copy of its own (read
// from a saved flight), which a surface must not keep.
bool rows_of(const DiagTable& table, PrintedTable& rows) {
  bool lasting = true;
  for (std::size_t r = 0; r < table.size(); ++r) {
    const DiagRow& row = table[r];
    lasting = lasting && row.label.lasts() && row.pattern.lasts();
    rows[r] = {row.label.empty() ? std::string_view() : row.label.view(), row.number,
               row.pattern.empty() ? std::string_view() : row.pattern.view()};
  }
  return lasting;
}

void print_table(Surface& surface, const PictureDesign& design, const DiagTable& table,
                 double label_x, double value_x) {
  PrintedTable rows;
  const bool lasting = rows_of(table, rows);
  const RowsLayout layout{label_x,         value_x,     kFirstRowY, kRowPitch,
                          design.font_size, design.bold, design.fore};
  const std::string& separator = decimal_separator();
  // A surface that draws only when read keeps the numbers and makes their texts then.
  if (lasting && surface.print_rows(rows, layout, separator)) return;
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
