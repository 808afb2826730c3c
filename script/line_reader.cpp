#include "script/line_reader.h"

#include <istream>

namespace fd {

LineStatus read_line(std::istream& in, std::string& line, std::size_t max_bytes) {
  line.clear();
  bool any = false;
  for (;;) {
    const auto c = in.get();
    if (c == std::istream::traits_type::eof()) {
      if (in.bad()) return LineStatus::Unreadable;
      if (!any) return LineStatus::End;
      break;
    }
    any = true;
    if (c == '\n') break;
    // One byte beyond the limit is kept so that a "\r" before the break can still be dropped;
    // anything else past the limit ends the line at once, so that endless input cannot run on.
    if (line.size() > max_bytes) return LineStatus::TooLong;
    line += static_cast<char>(c);
    if (line.size() > max_bytes && c != '\r') return LineStatus::TooLong;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.size() > max_bytes ? LineStatus::TooLong : LineStatus::Line;
}

}  // namespace fd
