#include "batch/line_reader.h"

#include <istream>

namespace fd {

LineStatus read_line(std::istream& in, std::string& line, std::size_t max_bytes) {
  line.clear();
  bool any = false;
  bool too_long = false;
  for (;;) {
    const auto c = in.get();
    if (c == std::istream::traits_type::eof()) {
      if (in.bad()) return LineStatus::Unreadable;
      if (!any) return LineStatus::End;
      break;
    }
    any = true;
    if (c == '\n') break;
    // One byte beyond the limit is kept so that a "\r" before the break can still be dropped.
    if (line.size() <= max_bytes)
      line += static_cast<char>(c);
    else
      too_long = true;
  }
  if (!too_long && !line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > max_bytes) too_long = true;
  return too_long ? LineStatus::TooLong : LineStatus::Line;
}

}  // namespace fd
