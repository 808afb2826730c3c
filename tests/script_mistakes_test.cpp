// The one wording of each mistake a script line can make, as the batch tool reports it: the
// script's place as FILE:LINE, then the reason, whatever of the line it quotes an excerpt.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "script/mistakes.h"
#include "script/script_runner.h"
#include "script/student_script.h"

namespace fd {
namespace {

struct Mistake {
  std::string line;
  std::string reason;
};

// What the batch tool says of a script of one line named lesson.fds.
std::string said(const std::string& line, bool allow_files = true) {
  std::istringstream in(line + "\n");
  std::ostringstream out, err;
  BatchOptions options;
  options.script_name = "lesson.fds";
  options.allow_files = allow_files;
  EXPECT_EQ(run_script(in, out, err, options), 2) << line;
  return err.str();
}

TEST(ScriptMistakes, EachIsWordedOneWay) {
  const std::string long_word(200, 'x');
  const std::vector<Mistake> cases = {
      // The bytes of a line.
      {std::string("print \0", 7), "NUL byte at column 7"},
      {"print \x01", "control byte at column 7"},
      {"print \xff", "invalid UTF-8 byte at column 7"},
      {std::string(65537, '#'), "longer than 65536 bytes"},
      // Its words and quotes.
      {"print a\"b", "a quote inside a word"},
      {"print \"a\"b", "a closing quote must be followed by a blank"},
      {"print \"abc", "unterminated quote"},
      {"print \"a\\qb\"", "unknown escape \\q (a text knows \\\", \\\\, \\n, \\r, \\t and \\xHH)"},
      {"expect time = 5", "write == to compare, not ="},
      {"expect time ! 5", "write != or not, not !"},
      // Its command.
      {"fly", "unknown command fly"},
      {long_word, "unknown command " + std::string(80, 'x') + "... (200 bytes)"},
      {"\"run\" 5", "command is written without quotes"},
      {"when time > 5 do run 5",
       "do takes click, press, release, scroll, set, print, save, trace, say, wind, turbulence, "
       "fail, repair or show, not run"},
      // Its arguments.
      {"run", "missing time in ms"},
      {"run until time > 5 within", "missing time in ms after within"},
      {"expect time <", "missing value after <"},
      {"dump x", "extra argument x"},
      {"say \"a\" \"b\\x01\"", "extra argument \"b\\x01\""},
      {"dump " + long_word, "extra argument " + std::string(80, 'x') + "... (200 bytes)"},
      {"run \"5\"", "time in ms is written without quotes"},
      {"say hello", "text is written in double quotes, not hello"},
      // Its names and what they hold.
      {"set time 5", "time cannot be set: only state variables can"},
      {"set V \"1\"", "V holds a number, written without quotes"},
      {"set stan_auto_reg_kursu A", "stan_auto_reg_kursu holds a text, written in double quotes"},
      // Its numbers.
      {"set V 1,5", "malformed number: 1,5"},
      {"set V nan", "not a finite number: nan"},
      {"set V 1e999", "number out of range: 1e999"},
      {"run -1", "run time in ms must be a whole number from 0 to 1000000000, not -1"},
      {"set klapy 41", "klapy must lie within 0 to 40, not 41"},
  };
  for (const Mistake& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 60));
    EXPECT_EQ(said(c.line), "flightdeck-batch: lesson.fds:1: " + c.reason + "\n");
  }
  EXPECT_EQ(said("save x.flight", false),
            "flightdeck-batch: lesson.fds:1: save writes files, which this run does not allow\n");
}

// The same mistake reads the same wherever the line stands: a command, a lesson line, the
// command of a `when`, a student's line.
TEST(ScriptMistakes, TheSameMistakeReadsTheSameInEveryReader) {
  const std::vector<Mistake> cases = {
      {"dump 7", "extra argument 7"},
      {"score 7", "extra argument 7"},
      {"say \"a\" 7", "extra argument 7"},
      {"run until time > 5 within 5 7", "extra argument 7"},
      {"when time > 5 do say \"a\" 7", "extra argument 7"},
      {"print \"time\"", "name is written without quotes"},
      {"when time > 5 do print \"time\"", "name is written without quotes"},
      {"set \"V\" 5", "name is written without quotes"},
      {"when time > 5 do set \"V\" 5", "name is written without quotes"},
      {"\"say\" \"a\"", "command is written without quotes"},
      {"when time > 5 do \"say\" \"a\"", "command is written without quotes"},
  };
  for (const Mistake& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(said(c.line), "flightdeck-batch: lesson.fds:1: " + c.reason + "\n");
  }
  const std::vector<Mistake> student = {
      {"run 5 7", "student.fds:1: extra argument 7"},
      {"\"run\" 5", "student.fds:1: command is written without quotes"},
      {"run", "student.fds:1: missing time in ms"},
      {"run \"5\"", "student.fds:1: time in ms is written without quotes"},
      {"fly",
       "student.fds:1: a student's script takes run, click, press, release, scroll, rewind, tune "
       "or untune, "
       "not fly"},
  };
  for (const Mistake& c : student) {
    SCOPED_TRACE(c.line);
    std::istringstream in(c.line + "\n");
    try {
      read_student_script(in, "student.fds");
      ADD_FAILURE() << "read";
    } catch (const LineError& e) {
      EXPECT_EQ(e.message(), c.reason);
    }
  }
}

// Standard input has a name of its own; a script's name is shown as any text from outside.
TEST(ScriptMistakes, APlaceNamesItsFileAsAnExcerpt) {
  EXPECT_EQ(place(kStandardInputName, 3), "<stdin>:3: ");
  EXPECT_EQ(place("lessons/a b.fds", 12), "lessons/a b.fds:12: ");
  EXPECT_EQ(place("bad\x1b[0m.fds", 1), "bad\\x1b[0m.fds:1: ");
  EXPECT_EQ(place(std::string(100, 'd') + ".fds", 1), std::string(80, 'd') + "... (104 bytes):1: ");
}

}  // namespace
}  // namespace fd
