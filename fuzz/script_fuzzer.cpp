#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/finite_state.h"
#include "script/mistakes.h"
#include "script/script_runner.h"

namespace {

// Short runs per line keep every input quick; the tool's own limits are tested elsewhere.
constexpr std::int64_t kFuzzMaxRunMs = 5'000;
constexpr std::int64_t kFuzzMaxRepeats = 10;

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

}  // namespace

// Any bytes are a script. The reader must finish cleanly, or with an error naming its place
// (<stdin>:LINE) on one short printable line; the sanitizers catch everything else. Whatever the
// script sets, loads or does at the panel, the model stays finite: no printed value and no
// variable at the end is NaN or infinite.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream script(text);
  std::ostringstream output;
  fd::BatchOptions options;
  options.max_run_ms = kFuzzMaxRunMs;
  options.max_repeats = kFuzzMaxRepeats;
  options.allow_files = false;  // arbitrary paths must not land in the working folder
  const fd::ScriptEnd end = fd::run_script_to_end(script, output, options, [](fd::Sim& sim) {
    if (const std::string bad = fd::fuzz::first_non_finite(sim); !bad.empty())
      fd::fuzz::fail("non-finite at the end of the script", bad);
  });

  if (end.status != 0) {
    if (end.status != 2 || !end.error.starts_with(std::string(fd::kStandardInputName) + ":"))
      fd::fuzz::fail("unexpected end, status " + std::to_string(end.status), end.error);
    fd::fuzz::check_one_safe_line(end.error);
  }
  if (prints_non_finite(output.str())) fd::fuzz::fail("non-finite value printed", output.str());
  return 0;
}
