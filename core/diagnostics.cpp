#include "core/diagnostics.h"

#include "core/format.h"

namespace fd {

void write_diag_row(DiagTable& table, int row, std::string_view label, double value,
                    std::string_view pattern) {
  DiagRow& r = table.at(static_cast<std::size_t>(row));
  r.label.set_literal(label);
  r.number = value;
  r.pattern.set_literal(pattern);
}

std::string DiagRow::value() const {
  return pattern.empty() ? std::string() : format_number(number, pattern);
}

}  // namespace fd
