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
  r.shown_from = nullptr;
  r.pattern.set_literal(pattern);
}

// The same for a row whose value is `shown_from(input)`, worked out only when it is read.
inline void write_diag_row_of(DiagTable& table, int row, std::string_view label, double input,
                              double (*shown_from)(double), std::string_view pattern) {
  DiagRow& r = table.at(static_cast<std::size_t>(row));
  r.label.set_literal(label);
  r.number = input;
  r.shown_from = shown_from;
  r.pattern.set_literal(pattern);
}

}  // namespace fd
