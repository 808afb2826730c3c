/*
 * Formats a diagnostics row's value by the row's pattern; a row with an empty pattern shows empty
 * text.
 */
#include "core/diagnostics.h"

#include "core/format.h"

namespace fd {

std::string DiagRow::value() const {
  return pattern.empty() ? std::string() : format_number(shown(), pattern);
}

}  // namespace fd
