#pragma once

#include <string_view>

#include "panel/model/color.h"
#include "panel/model/surface.h"

namespace fd {

// One row of a printed table: its label, and its number shown by a display pattern (an empty
// pattern shows no value).
struct PrintedRow {
  std::string_view label;
  double number = 0;
  std::string_view pattern;
};

// A table's rows, read one by one as they are printed: `row_at(table, r)` for r below `count`.
struct RowSource {
  const void* table = nullptr;
  int count = 0;
  PrintedRow (*row_at)(const void* table, int row) = nullptr;
  PrintedRow operator[](int row) const { return row_at(table, row); }
};

// Where and how a table's rows are printed: row r at y = pitch * r + first_y, its label at
// label_x and its value at value_x.
struct RowsLayout {
  double label_x = 0;
  double value_x = 0;
  double first_y = 0;
  double pitch = 0;
  double size_pt = 0;
  bool bold = false;
  Rgb colour{};
};

// Prints a table's rows as text calls: every label, then every value made with the separator.
void draw_rows(Surface& surface, const RowSource& rows, const RowsLayout& layout,
               std::string_view separator);

}  // namespace fd
