/*
 * Reads a script whole into its lines, stopping at the first line longer than kMaxLineBytes while
 * keeping the lines before it. A file that read_regular_file refuses leaves lines empty with only
 * error set.
 */
#include "script/script_file.h"

#include <sstream>

#include "core/user_file.h"
#include "script/line_reader.h"
#include "script/mistakes.h"
#include "script/script_limits.h"

namespace fd {

ScriptFile read_script_file(const std::string& path) {
  ScriptFile script;
  FileText file = read_regular_file(path, kMaxReadBytes, "a script");
  if (!file.reason.empty()) {
    script.error = std::move(file.reason);
    return script;
  }
  std::istringstream in(std::move(file.text));
  std::string line;
  for (;;) {
    const LineStatus status = read_line(in, line, kMaxLineBytes);
    if (status == LineStatus::End) break;
    if (status == LineStatus::TooLong) {
      // The lines after the long one are not read.
      script.unreadable = mistake::too_long(kMaxLineBytes).what();
      break;
    }
    script.lines.push_back(line);
  }
  return script;
}

}  // namespace fd
