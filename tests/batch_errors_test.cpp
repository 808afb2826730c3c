// The mistakes a user makes in a script, through the real executable: each ends the run with a
// message naming its place as FILE:LINE and exit status 2, after the lines before it have run,
// and none crashes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace fd {
namespace {

// The exit status the tool gives for a mistake in a script.
constexpr int kScriptError = 2;

struct RunResult {
  bool exited = false;  // false: killed by a signal
  int status = -1;
  std::string out;
  std::string err;
};

// Each test gets its own scratch folder under the system's temporary folder, named by process id
// and test name. This keeps tests run side by side apart, and TearDown removes the folder with
// everything the tool wrote.
class BatchErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("fd_batch_errors_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the tool in its folder on `arguments` (paths there; none to feed the script on standard
  // input).
  RunResult run_tool(const std::vector<std::string>& arguments, const std::string* stdin_bytes) {
    const auto out = dir_ / "out.txt";
    const auto err = dir_ / "err.txt";
    // The tool runs from inside the folder, so the names passed to it and the names in its
    // messages are the bare file names.
    std::string command = "cd '" + dir_.string() + "' && '" + FD_BATCH_EXE + "'";
    for (const std::string& a : arguments) command += " '" + a + "'";
    // Standard input always comes from a file: the given bytes written to stdin.fds, or /dev/null,
    // so the tool never waits on a terminal.
    if (stdin_bytes) {
      const auto input = dir_ / "stdin.fds";
      std::ofstream(input, std::ios::binary) << *stdin_bytes;
      command += " < '" + input.string() + "'";
    } else {
      command += " < /dev/null";
    }
    command += " > '" + out.string() + "' 2> '" + err.string() + "'";
    // std::system returns -1 when no shell could be started. Otherwise WIFEXITED is false when the
    // tool died by a signal, and the status is left at -1.
    const int raw = std::system(command.c_str());
    RunResult result;
    result.exited = raw != -1 && WIFEXITED(raw);
    result.status = result.exited ? WEXITSTATUS(raw) : -1;
    // The output files are read back whatever the status, so a test can check what the lines
    // before a mistake printed.
    result.out = fd::testing::read_file(out);
    result.err = fd::testing::read_file(err);
    return result;
  }

  // Runs the tool on the file script.fds of its folder, named so.
  RunResult run_script_file(const std::string& bytes) {
    // The file name is fixed, so the messages always start with script.fds.
    std::ofstream(dir_ / "script.fds", std::ios::binary) << bytes;
    return run_tool({"script.fds"}, nullptr);
  }

  std::filesystem::path dir_;
};

struct ErrorCase {
  const char* what;
  std::string script;
  int line;                   // the line the message must name
  const char* output_before;  // what the lines before it printed
  const char* reason;         // what it says after its place
};

// One message, on one line, naming the file and line and giving a reason.
void expect_line_error(const RunResult& run, const std::string& file, int line) {
  const std::string prefix = "flightdeck-batch: " + file + ":" + std::to_string(line) + ": ";
  EXPECT_TRUE(run.exited) << "killed by a signal";
  EXPECT_EQ(run.status, kScriptError);
  ASSERT_TRUE(run.err.starts_with(prefix)) << run.err;
  EXPECT_GT(run.err.size(), prefix.size() + 1) << "no reason given: " << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
}

TEST_F(BatchErrors, EachMistakeNamesItsLineAndEndsTheRun) {
  using namespace std::string_literals;
  // The cases with the s suffix are std::string literals, so a NUL byte inside them is kept in the
  // script instead of ending it.
  const ErrorCase cases[] = {
      {"unknown command", "print time\nfly 1000\nprint time\n", 2, "time=0\n",
       "unknown command fly"},
      {"mistake after ten minutes of flight", "run 600000\nprint time\nset V 1e400\n", 3,
       "time=600000\n", "number out of range: 1e400"},
      {"unknown command after comments and blanks", "# a comment\n\n   \nrun 500\nhover\n", 5, "",
       "unknown command hover"},
      {"unknown variable", "print time\nprint wysokosc_zadana\n", 2, "time=0\n",
       "unknown name wysokosc_zadana"},
      {"unknown control", "click Okno 4\n", 1, "",
       "unknown control Okno (Okno_wyswietlania N, Etykietka N, gotowy_zestaw N, Label1, Label3)"},
      {"unknown property", "print VScroll4.colour\n", 1, "",
       "unknown property in VScroll4.colour (one of value, min, max)"},
      {"preset label that does not exist", "click gotowy_zestaw 11\n", 1, "",
       "gotowy_zestaw has no member 11"},
      {"caption label that does not exist", "press Etykietka 20\n", 1, "",
       "Etykietka has no member 20"},
      {"timer that does not exist", "fire Timer10\n", 1, "",
       "unknown control Timer10 (Timer2 to Timer8)"},
      {"text into a number", "set wysokosc \"high\"\n", 1, "",
       "wysokosc holds a number, written without quotes"},
      {"number into a text", "set stan_auto_reg_kursu 1\n", 1, "",
       "stan_auto_reg_kursu holds a text, written in double quotes"},
      {"word for a count", "tick many\n", 1, "",
       "count must be a whole number from 0 to 2000000, not many"},
      {"word for a step count", "step many\n", 1, "",
       "count must be a whole number from 0 to 2000000, not many"},
      {"malformed number", "run 12x\n", 1, "",
       "run time in ms must be a whole number from 0 to 1000000000, not 12x"},
      {"negative time", "run -500\n", 1, "",
       "run time in ms must be a whole number from 0 to 1000000000, not -500"},
      {"count beyond any count", "tick 99999999999999999999999\n", 1, "",
       "count must be a whole number from 0 to 2000000, not 99999999999999999999999"},
      {"not a number", "set kurs NaN\n", 1, "", "not a finite number: NaN"},
      {"infinite number", "set dk -inf\n", 1, "", "not a finite number: -inf"},
      {"number too large for a double", "set wysokosc 2e308\n", 1, "",
       "number out of range: 2e308"},
      {"speed setpoint above its bar", "print time\nscroll VScroll4 871\n", 2, "time=0\n",
       "VScroll4 value must be a whole number from 40 to 870, not 871"},
      {"bank limiter above its bar", "scroll VScroll2 31\n", 1, "",
       "VScroll2 value must be a whole number from 0 to 30, not 31"},
      {"altitude setpoint above its bar", "scroll VScroll6 9001\n", 1, "",
       "VScroll6 value must be a whole number from -5 to 9000, not 9001"},
      {"bar that does not exist", "scroll VScroll0 0\n", 1, "",
       "unknown control VScroll0 (VScroll1 to VScroll6)"},
      {"unterminated quote", "set stan_auto_reg_kursu \"M\nprint stan_auto_reg_kursu\n", 1, "",
       "unterminated quote"},
      {"unterminated escape", "set zadanie_kursu \"abc\\\n", 1, "", "unterminated quote"},
      {"missing argument", "print time\npixel Picture2 5\n", 2, "time=0\n", "missing y"},
      {"extra argument", "dump extra\n", 1, "", "extra argument extra"},
      {"pixel outside the picture", "pixel Picture1 -1 0\n", 1, "",
       "x must be a whole number from 0 to 478, not -1"},
      {"NUL byte", "print time\ntick\0\n"s, 2, "time=0\n", "NUL byte at column 5"},
      {"invalid UTF-8", "print time\nset zadanie_kursu \"\xff\xfe\"\n", 2, "time=0\n",
       "invalid UTF-8 byte at column 20"},
      {"binary garbage", "\x7f\x45\x4c\x46\x02\x01\x01\0\0\0\xff\xd8\n\x01\x02"s, 1, "",
       "control byte at column 1"},
  };
  // SCOPED_TRACE names the case in any failure inside the loop, including those raised in
  // expect_line_error.
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult run = run_script_file(c.script);
    expect_line_error(run, "script.fds", c.line);
    EXPECT_EQ(run.err,
              "flightdeck-batch: script.fds:" + std::to_string(c.line) + ": " + c.reason + "\n");
    // Standard output holds exactly what the lines before the mistake printed, which shows they
    // ran and nothing after them did.
    EXPECT_EQ(run.out, c.output_before);
  }
}

TEST_F(BatchErrors, GarbageOnStandardInputIsALineError) {
  std::string garbage;
  // Since 37 and 256 share no factor, each run of 256 values of i gives every byte value once. The
  // 4096 bytes hold every byte 16 times, NUL and newline among them.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  const RunResult run = run_tool({}, &garbage);
  expect_line_error(run, "<stdin>", 1);
}

// A student's line names the student's file, read or carried out; the lesson's line that ran
// the clock stands beside it.
TEST_F(BatchErrors, TheStudentsMistakesNameTheStudentsFile) {
  // The lesson is both written to lesson.fds and fed on standard input in every case; the second
  // case names no lesson file and so reads it from standard input.
  const std::string lesson = "print time\nrun 1000\nprint time\n";
  std::ofstream(dir_ / "lesson.fds", std::ios::binary) << lesson;
  std::ofstream(dir_ / "student.fds", std::ios::binary) << "run 700\nclick Okno_wyswietlania 26\n";
  std::ofstream(dir_ / "bad.fds", std::ios::binary) << "run 700\n\nrun 5 6\n";
  const struct {
    std::vector<std::string> arguments;
    const char* out;
    const char* err;
  } cases[] = {
      {{"--student", "student.fds", "lesson.fds"},
       "time=0\n",
       "flightdeck-batch: student.fds:2: Okno_wyswietlania has no member 26 (while lesson.fds:2 "
       "ran the clock)\n"},
      {{"--student", "student.fds"},
       "time=0\n",
       "flightdeck-batch: student.fds:2: Okno_wyswietlania has no member 26 (while <stdin>:2 ran "
       "the clock)\n"},
      {{"--student", "bad.fds", "lesson.fds"},
       "",
       "flightdeck-batch: bad.fds:3: extra argument 6\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = run_tool(c.arguments, &lesson);
    EXPECT_EQ(run.status, kScriptError);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace
}  // namespace fd
