#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace fd {

enum class LineStatus { Line, End, TooLong, Unreadable };

// Reads one line of a script without its line break ("\n" or "\r\n"). A line longer than
// `max_bytes` is reported as TooLong as soon as it passes the limit, the rest of it left unread;
// a read failure as Unreadable.
LineStatus read_line(std::istream& in, std::string& line, std::size_t max_bytes);

}  // namespace fd
