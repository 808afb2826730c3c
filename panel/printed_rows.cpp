/*
 * Prints a diagnostics table as text calls in two passes, all labels and then all values. Each row
 * is placed at pitch * r + first_y, so with pitch 20 and first_y 10, row 2 sits at 50.
 */
#include "panel/printed_rows.h"

#include "core/format.h"

namespace fd {

namespace {

double row_y(const RowsLayout& layout, int row) { return layout.pitch * row + layout.first_y; }

}  // namespace

void draw_rows(Surface& surface, const DiagTable& table, const RowsLayout& layout,
               std::string_view separator) {
  const int rows = static_cast<int>(table.size());
  for (int r = 0; r < rows; ++r) {
    surface.text(layout.label_x, row_y(layout, r), table[r].label.view(), layout.size_pt,
                 layout.bold, layout.colour);
  }
  for (int r = 0; r < rows; ++r) {
    const DiagRow& row = table[r];
    // A row without a pattern still gets an empty text call, so each row costs two calls.
    const std::string value =
        row.pattern.empty() ? std::string() : format_number(row.shown(), row.pattern, separator);
    surface.text(layout.value_x, row_y(layout, r), value, layout.size_pt, layout.bold,
                 layout.colour);
  }
}

}  // namespace fd
