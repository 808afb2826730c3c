#pragma once

#include <string_view>

#include "core/sim_state.h"

namespace fd {

// Writes a whole row: the label and the value, shown with the pattern (both string literals).
// Inline: the tick writes twenty-nine rows.
inline void write_diag_row(DiagTable& table, int row, std::string_view label, double value,
                           std::string_view pattern) {
  DiagRow& r = table.at(static_cast<std::size_t>(row));
  r.label.set_literal(label);
  r.number = value;
  r.pattern.set_literal(pattern);
}

}  // namespace fd
