#include "script/student_script.h"

#include <algorithm>
#include <array>
#include <istream>
#include <limits>
#include <string_view>

#include "deck/script_error.h"
#include "deck/values.h"
#include "script/line_reader.h"
#include "script/script_limits.h"
#include "script/tokenizer.h"

namespace fd {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::array<std::string_view, 4> kInputs = {"click", "press", "release", "scroll"};

}  // namespace

StudentScript read_student_script(std::istream& in) {
  StudentScript script;
  std::int64_t at = 0;
  std::string text;
  for (long long number = 1;; ++number) {
    const LineStatus status = read_line(in, text, kMaxLineBytes);
    if (status == LineStatus::End) break;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (status == LineStatus::Unreadable)
      throw ScriptError("cannot read the script at line " + std::to_string(number));
    try {
      if (status == LineStatus::TooLong)
        throw ScriptError("longer than " + std::to_string(kMaxLineBytes) + " bytes");
      std::string_view line = text;
      if (number == 1 && line.starts_with(kByteOrderMark))
        line.remove_prefix(kByteOrderMark.size());
      check_line_bytes(line);
      if (is_blank_or_comment(line)) continue;
      const std::vector<Token> words = tokenize(line);
      const Token& command = words.front();
      if (!command.quoted && command.text == "run") {
        if (words.size() != 2 || words[1].quoted)
          throw ScriptError("a student's run takes one time in ms");
        const std::int64_t ms = parse_whole(words[1].text, 0, kMaxRunMs, "run time in ms");
        if (at > std::numeric_limits<std::int64_t>::max() - ms)
          throw ScriptError("the student's time would overflow");
        at += ms;
        continue;
      }
      if (command.quoted ||
          std::find(kInputs.begin(), kInputs.end(), command.text) == kInputs.end())
        throw ScriptError(
            "a student makes only inputs (click, press, release, scroll) and runs "
            "the clock (run MS), not " +
            command.text);
      script.inputs.push_back({at, number, std::string(line)});
    } catch (const ScriptError& e) {
      throw ScriptError(where + e.what());
    }
  }
  return script;
}

}  // namespace fd
