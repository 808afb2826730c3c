/*
 * Reads a scripted student's inputs in two passes. The first pass collects every line with its
 * read status and stops after the first line that could not be read. The second pass adds up the
 * virtual time that `run` lines let pass and stores each other allowed command with that time and
 * its line number. When a lesson's beginning mark is found, the file is taken as a recording:
 * reading starts after the mark and stops at the end mark, and the lesson's own lines and the
 * recorder's `step` lines are skipped. Any ScriptError raised on a line is rethrown as a LineError
 * naming the file and the line.
 */
#include "script/student_script.h"

#include <istream>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "deck/script_error.h"
#include "script/arguments.h"
#include "script/command_table.h"
#include "script/lexer.h"
#include "script/line_reader.h"
#include "script/mistakes.h"
#include "script/recording_marks.h"
#include "script/script_limits.h"

namespace fd {

namespace {

// This is the filter for command_list, so a refusal message lists the commands a student may
// write.
bool a_student_writes(const CommandSpec& c) { return c.by_student; }

}  // namespace

StudentScript read_student_script(std::istream& in, const std::string& name) {
  struct Read {
    LineStatus status;
    std::string text;
  };
  std::vector<Read> lines;
  for (;;) {
    Read r{LineStatus::Line, {}};
    r.status = read_line(in, r.text, kMaxLineBytes);
    if (r.status == LineStatus::End) break;
    lines.push_back(std::move(r));
    // The bad line is kept so that the second pass throws for it with its own line number.
    if (lines.back().status != LineStatus::Line) break;
  }
  // A recorded lesson: the student's inputs lie between its beginning and its end, and the
  // lesson's own lines among them are marked as its.
  std::size_t first = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].status == LineStatus::Line && is_lesson_begins_line(lines[i].text)) {
      // `first` stays 0 when there is no beginning mark, and the whole file is then read as a
      // plain student's script.
      first = i + 1;
      break;
    }
  const bool recorded = first > 0;

  StudentScript script;
  script.name = name;
  std::int64_t at = 0;
  bool lesson_line = false;  // the next line is the lesson's
  bool after_run = false;    // the line before was a `run`
  for (std::size_t i = first; i < lines.size(); ++i) {
    // Line numbers count from the top of the file, mark lines included, so messages point into the
    // recording itself.
    const long long number = static_cast<long long>(i) + 1;
    try {
      if (lines[i].status == LineStatus::Unreadable) throw mistake::unreadable();
      if (lines[i].status == LineStatus::TooLong) throw mistake::too_long(kMaxLineBytes);
      const std::string_view line = without_byte_order_mark(lines[i].text, number);
      check_line_bytes(line);
      if (recorded && is_lesson_ends_line(line)) break;
      // The mark is itself a comment and is skipped on the next line; the flag then drops the next
      // line that is neither blank nor a comment.
      if (recorded && is_by_line(line)) lesson_line = true;
      if (is_blank_or_comment(line)) continue;
      if (std::exchange(lesson_line, false)) {
        // A skipped lesson line breaks any run-then-step pair.
        after_run = false;
        continue;
      }
      Lexer lexer(line);
      const std::optional<Token> word = lexer.next();
      if (!word) continue;
      const Token& first_word = *word;
      const CommandSpec* command = read_command(lexer, first_word);
      Arguments args(command != nullptr ? command->arguments : std::span<const Argument>(),
                     lexer.words());
      if (first_word.quoted()) throw mistake::written_without_quotes("command");
      if (recorded && command != nullptr && command->id == Command::step) {
        // The recorder stops a millisecond short of an instant a lesson's line acted inside of,
        // and steps to it.
        if (std::exchange(after_run, false)) ++at;
        continue;
      }
      if (command == nullptr || !command->by_student)
        throw mistake::refused_command("a student's script", command_list(&a_student_writes),
                                       first_word);
      after_run = command->id == Command::run;
      if (command->id == Command::run) {
        // The run time must be a whole number from 0 to kMaxRunMs.
        const std::int64_t ms = parse_whole(args.next().text, 0, kMaxRunMs, "run time in ms");
        args.done();
        // The sum is checked before adding, so `at` cannot wrap past the int64 limit.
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
