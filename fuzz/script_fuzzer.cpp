#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "deck/script_error.h"
#include "fuzz/finite_state.h"
#include "script/mistakes.h"
#include "script/script_runner.h"
#include "script/student_script.h"

namespace {

// Short runs per line keep every input quick; the tool's own limits are tested elsewhere.
constexpr std::int64_t kFuzzMaxRunMs = 5'000;
constexpr std::int64_t kFuzzMaxRepeats = 10;

// The line that parts a student's script from the lesson in an input.
constexpr std::string_view kStudentEnds = "\n%%\n";

// A printed number that is not finite ("V=-nan"); texts, in quotes or said, may say anything.
bool prints_non_finite(const std::string& printed) {
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("say: ")) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos || line.compare(eq + 1, 1, "\"") == 0) continue;
    std::string_view value = std::string_view(line).substr(eq + 1);
    if (value.starts_with('-') || value.starts_with('+')) value.remove_prefix(1);
    if (value.starts_with("nan") || value.starts_with("inf")) return true;
  }
  return false;
}

// What reaches the terminal as a line of output holds no control byte: said texts are escaped.
void check_said_lines(const std::string& printed) {
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("say: "))
      for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
          fd::fuzz::fail("control byte in a said text", line);
}

}  // namespace

// Any bytes are a script, or a student's script, a line `%%` and a lesson. The reader must
// finish cleanly, with failed checks (each one short printable line), or with an error naming its
// place (<stdin>:LINE) on one short printable line; the sanitizers catch everything else.
// Whatever the script sets, loads or does at the panel, the model stays finite: no printed value
// and no variable at the end is NaN or infinite.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  fd::BatchOptions options;
  options.max_run_ms = kFuzzMaxRunMs;
  options.max_repeats = kFuzzMaxRepeats;
  options.allow_files = false;  // arbitrary paths must not land in the working folder
  if (const std::size_t split = text.find(kStudentEnds); split != std::string::npos) {
    std::istringstream student(text.substr(0, split + 1));
    try {
      options.student = std::make_shared<const fd::StudentScript>(
          fd::read_student_script(student, std::string(fd::kStandardInputName)));
    } catch (const fd::ScriptError& e) {
      fd::fuzz::check_one_safe_line(e.what());
      return 0;
    }
    text.erase(0, split + kStudentEnds.size());
  }
  options.lesson = std::make_shared<fd::LessonEvents>();
  const fd::Subscription checks =
      options.lesson->checked.subscribe([](const fd::CheckResult& check) {
        if (!check.passed) fd::fuzz::check_one_safe_line(check.message);
      });
  std::istringstream script(text);
  std::ostringstream output;
  const fd::ScriptEnd end = fd::run_script_to_end(script, output, options, [](fd::Sim& sim) {
    if (const std::string bad = fd::fuzz::first_non_finite(sim); !bad.empty())
      fd::fuzz::fail("non-finite at the end of the script", bad);
  });

  // Status 1 is a lesson's failed check, an outcome as documented as a clean end.
  if (end.status == 1 && end.report.passed()) fd::fuzz::fail("status 1 with no failed check", "");
  if (end.status == 2 && !end.error.starts_with(std::string(fd::kStandardInputName) + ":"))
    fd::fuzz::fail("unexpected end, status 2", end.error);
  if (end.status == 2) fd::fuzz::check_one_safe_line(end.error);
  if (end.status < 0 || end.status > 2)
    fd::fuzz::fail("unexpected status " + std::to_string(end.status), end.error);
  for (const fd::CheckResult& check : end.report.checks)
    if (!check.passed) fd::fuzz::check_one_safe_line(check.message);
  check_said_lines(output.str());
  if (prints_non_finite(output.str())) fd::fuzz::fail("non-finite value printed", output.str());
  return 0;
}
