#include "panel/printed_rows.h"

#include "core/format.h"

namespace fd {

namespace {

double row_y(const RowsLayout& layout, int row) { return layout.pitch * row + layout.first_y; }

}  // namespace

void draw_rows(Surface& surface, const RowSource& rows, const RowsLayout& layout,
               std::string_view separator) {
  for (int r = 0; r < rows.count; ++r) {
    surface.text(layout.label_x, row_y(layout, r), rows[r].label, layout.size_pt, layout.bold,
                 layout.colour);
  }
  for (int r = 0; r < rows.count; ++r) {
    const PrintedRow row = rows[r];
    const std::string value =
        row.pattern.empty() ? std::string() : format_number(row.number, row.pattern, separator);
    surface.text(layout.value_x, row_y(layout, r), value, layout.size_pt, layout.bold,
                 layout.colour);
  }
}

}  // namespace fd
