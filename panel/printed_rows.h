#pragma once

#include <span>
#include <string_view>

#include "panel/model/surface.h"

namespace fd {

// Prints a table's rows at once, as text calls: every label, then every value.
void draw_rows(Surface& surface, std::span<const PrintedRow> rows, const RowsLayout& layout,
               std::string_view separator);

}  // namespace fd
