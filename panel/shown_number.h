#pragma once

#include <string_view>

#include "core/format.h"
#include "panel/model/caption.h"

namespace fd {

// Shows a number by a display pattern in the decimal separator now in force; the text is made
// when the caption is read.
inline void show_number(Caption& caption, double value, std::string_view pattern) {
  caption.show_number(value, pattern, decimal_separator(), format_number);
}

}  // namespace fd
