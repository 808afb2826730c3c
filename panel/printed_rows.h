#pragma once

#include <string_view>

#include "panel/model/surface.h"

namespace fd {

// Prints a table's rows at once, as text calls: every label, then every value.
void draw_rows(Surface& surface, const RowSource& rows, const RowsLayout& layout,
               std::string_view separator);

}  // namespace fd
