#include "script/student_script.h"

#include <istream>
#include <limits>
#include <optional>
#include <string_view>

#include "deck/script_error.h"
#include "script/arguments.h"
#include "script/command_table.h"
#include "script/lexer.h"
#include "script/line_reader.h"
#include "script/mistakes.h"
#include "script/script_limits.h"

namespace fd {

namespace {

bool a_student_writes(const CommandSpec& c) { return c.by_student; }

}  // namespace

StudentScript read_student_script(std::istream& in, const std::string& name) {
  StudentScript script;
  script.name = name;
  std::int64_t at = 0;
  std::string text;
  for (long long number = 1;; ++number) {
    const LineStatus status = read_line(in, text, kMaxLineBytes);
    if (status == LineStatus::End) break;
    try {
      if (status == LineStatus::Unreadable) throw mistake::unreadable();
      if (status == LineStatus::TooLong) throw mistake::too_long(kMaxLineBytes);
      const std::string_view line = without_byte_order_mark(text, number);
      check_line_bytes(line);
      if (is_blank_or_comment(line)) continue;
      Lexer lexer(line);
      const std::optional<Token> word = lexer.next();
      if (!word) continue;
      const Token& first = *word;
      const CommandSpec* command = read_command(lexer, first);
      Arguments args(command != nullptr ? command->arguments : std::span<const Argument>(),
                     lexer.words());
      if (first.quoted()) throw mistake::written_without_quotes("command");
      if (command == nullptr || !command->by_student)
        throw mistake::refused_command("a student's script", command_list(&a_student_writes),
                                       first);
      if (command->id == Command::run) {
        const std::int64_t ms = parse_whole(args.next().text, 0, kMaxRunMs, "run time in ms");
        args.done();
        if (at > std::numeric_limits<std::int64_t>::max() - ms)
          throw ScriptError("the student's time would overflow");
        at += ms;
        continue;
      }
      script.inputs.push_back({at, number, std::string(line)});
    } catch (const ScriptError& e) {
      throw LineError(name, number, e.what());
    }
  }
  return script;
}

}  // namespace fd
