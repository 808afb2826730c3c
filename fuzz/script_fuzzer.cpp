#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "script/script_runner.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitScriptError = 2;
constexpr std::string_view kLineErrorPrefix = "flightdeck-batch: line ";
// Short runs per line keep every input quick; the tool's own limits are tested elsewhere.
constexpr std::int64_t kFuzzMaxRunMs = 5'000;
constexpr std::int64_t kFuzzMaxRepeats = 10;
// How a non-finite number reads in the output: a printed variable or a shown caption.
constexpr std::string_view kNonFiniteTexts[] = {"=nan",  "=-nan", "=inf",
                                                "=-inf", "NaN",   "Infinity"};

[[noreturn]] void fail(std::string_view why, const std::string& detail) {
  std::cerr << why << '\n' << detail << '\n';
  std::abort();
}

// Whether some line's first word is `set`: such a script may put the state where no flight
// goes, so only scripts without it are held to a finite state.
bool sets_variables(std::string_view script) {
  std::size_t start = 0;
  while (start <= script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line.substr(first).starts_with("set")) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

// Any bytes are a script. The reader must finish with 0, or with 2 and a line-numbered error;
// the sanitizers catch everything else. A flight flown by panel inputs alone never shows a
// non-finite number.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream script(text);
  std::ostringstream output;
  std::ostringstream errors;
  fd::BatchOptions options;
  options.max_run_ms = kFuzzMaxRunMs;
  options.max_repeats = kFuzzMaxRepeats;
  options.allow_files = false;  // arbitrary paths must not land in the working folder
  const int status = fd::run_script(script, output, errors, options);

  const std::string message = errors.str();
  const bool clean_end = status == kExitOk && message.empty();
  const bool line_error = status == kExitScriptError && message.starts_with(kLineErrorPrefix);
  if (!clean_end && !line_error) fail("unexpected end, status " + std::to_string(status), message);

  if (!sets_variables(text)) {
    const std::string printed = output.str();
    for (std::string_view bad : kNonFiniteTexts)
      if (printed.find(bad) != std::string::npos) fail("non-finite value printed", printed);
  }
  return 0;
}
