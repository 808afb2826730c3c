#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/row_text.h"
#include "core/state_ranges.h"
#include "panel/model/caption.h"
#include "panel/model/color.h"
#include "panel/model/label.h"

namespace fd {

// The text form of each kind of value a saved flight holds, written and read back exactly.
// A reader returns the reason a text was refused, empty when it was read (`v` is then set).
using Reason = std::string;

// The longest text a saved flight's value may hold, as the state's texts (kMaxStateTextBytes).
inline constexpr std::int64_t kMaxTextBytes = kMaxStateTextBytes;

std::string number_text(double v);
std::string whole_text(std::int64_t v);
std::string colour_text(Rgb c);  // #rrggbb
std::string_view align_text(Align a);

Reason read_number(std::string_view t, double& v);
Reason read_whole(std::string_view t, std::int64_t lo, std::int64_t hi, std::int64_t& v);
template <typename Int>
Reason read_int(std::string_view t, std::int64_t lo, std::int64_t hi, Int& v) {
  std::int64_t x = 0;
  Reason why = read_whole(t, lo, hi, x);
  if (why.empty()) v = static_cast<Int>(x);
  return why;
}
Reason read_flag(std::string_view t, bool& v);  // 0 or 1
// A quoted text of at most kMaxTextBytes once read.
Reason read_text(std::string_view t, std::string& v);
Reason read_colour(std::string_view t, Rgb& v);
Reason read_align(std::string_view t, Align& v);
Reason read_caption(std::string_view t, Caption& v);
Reason read_row_text(std::string_view t, RowText& v);
Reason read_row_pattern(std::string_view t, RowText& v);  // a number pattern such as "0.00"

// A picture's row: runs of "COUNT*rrggbb" separated by spaces, as wide as the picture.
std::string row_text(const std::vector<Rgb>& pixels, std::size_t from, int width);
Reason read_row(std::string_view t, int width, std::vector<Rgb>& pixels);

}  // namespace fd
