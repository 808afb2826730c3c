#pragma once

#include <string_view>

#include "core/sim_state.h"
#include "panel/model/color.h"
#include "panel/model/surface.h"

namespace fd {

// Where and how a diagnostics table is printed: row r at y = pitch * r + first_y, its label at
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

// Prints a table as text calls: every row's label, then every row's value made with the
// separator (none for a row without a pattern).
void draw_rows(Surface& surface, const DiagTable& table, const RowsLayout& layout,
               std::string_view separator);

}  // namespace fd
