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

#include "tests/support/files.h"

namespace fd {
namespace {

constexpr int kScriptError = 2;

struct RunResult {
  bool exited = false;  // false: killed by a signal
  int status = -1;
  std::string out;
  std::string err;
};

class BatchErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("fd_batch_errors_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the tool on `argument` (a path, or empty to feed the script on standard input).
  RunResult run_tool(const std::string& script_argument, const std::string* stdin_bytes) {
    const auto out = dir_ / "out.txt";
    const auto err = dir_ / "err.txt";
    std::string command = std::string("'") + FD_BATCH_EXE + "'";
    if (!script_argument.empty()) command += " '" + script_argument + "'";
    if (stdin_bytes) {
      const auto input = dir_ / "stdin.fds";
      std::ofstream(input, std::ios::binary) << *stdin_bytes;
      command += " < '" + input.string() + "'";
    } else {
      command += " < /dev/null";
    }
    command += " > '" + out.string() + "' 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    RunResult result;
    result.exited = raw != -1 && WIFEXITED(raw);
    result.status = result.exited ? WEXITSTATUS(raw) : -1;
    result.out = fd::testing::read_file(out);
    result.err = fd::testing::read_file(err);
    return result;
  }

  RunResult run_script_file(const std::string& bytes) {
    std::ofstream(script(), std::ios::binary) << bytes;
    return run_tool(script().string(), nullptr);
  }
  std::filesystem::path script() const { return dir_ / "script.fds"; }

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
  const ErrorCase cases[] = {
      {"unknown command", "print time\nfly 1000\nprint time\n", 2, "time=0\n"},
      {"mistake after ten minutes of flight", "run 600000\nprint time\nset V 1e400\n", 3,
       "time=600000\n"},
      {"unknown command after comments and blanks", "# a comment\n\n   \nrun 500\nhover\n", 5, ""},
      {"unknown variable", "print time\nprint wysokosc_zadana\n", 2, "time=0\n"},
      {"unknown control", "click Okno 4\n", 1, ""},
      {"unknown property", "print VScroll4.colour\n", 1, ""},
      {"preset label that does not exist", "click gotowy_zestaw 11\n", 1, ""},
      {"caption label that does not exist", "press Etykietka 20\n", 1, ""},
      {"timer that does not exist", "fire Timer10\n", 1, ""},
      {"text into a number", "set wysokosc \"high\"\n", 1, ""},
      {"number into a text", "set stan_auto_reg_kursu 1\n", 1, ""},
      {"word for a count", "tick many\n", 1, ""},
      {"word for a step count", "step many\n", 1, ""},
      {"malformed number", "run 12x\n", 1, ""},
      {"negative time", "run -500\n", 1, ""},
      {"count beyond any count", "tick 99999999999999999999999\n", 1, ""},
      {"not a number", "set kurs NaN\n", 1, ""},
      {"infinite number", "set dk -inf\n", 1, ""},
      {"number too large for a double", "set wysokosc 2e308\n", 1, ""},
      {"speed setpoint above its bar", "print time\nscroll VScroll4 871\n", 2, "time=0\n"},
      {"bank limiter above its bar", "scroll VScroll2 31\n", 1, ""},
      {"altitude setpoint above its bar", "scroll VScroll6 9001\n", 1, ""},
      {"bar that does not exist", "scroll VScroll0 0\n", 1, ""},
      {"unterminated quote", "set stan_auto_reg_kursu \"M\nprint stan_auto_reg_kursu\n", 1, ""},
      {"unterminated escape", "set zadanie_kursu \"abc\\\n", 1, ""},
      {"missing argument", "print time\npixel Picture2 5\n", 2, "time=0\n"},
      {"extra argument", "dump extra\n", 1, ""},
      {"pixel outside the picture", "pixel Picture1 -1 0\n", 1, ""},
      {"NUL byte", "print time\ntick\0\n"s, 2, "time=0\n"},
      {"invalid UTF-8", "print time\nset zadanie_kursu \"\xff\xfe\"\n", 2, "time=0\n"},
      {"binary garbage", "\x7f\x45\x4c\x46\x02\x01\x01\0\0\0\xff\xd8\n\x01\x02"s, 1, ""},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult run = run_script_file(c.script);
    expect_line_error(run, c.line);
    EXPECT_EQ(run.out, c.output_before);
  }
}

TEST_F(BatchErrors, GarbageOnStandardInputIsALineError) {
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  const RunResult run = run_tool("", &garbage);
  expect_line_error(run, 1);
}

}  // namespace
}  // namespace fd
