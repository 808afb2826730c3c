#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "batch/script_runner.h"

namespace {
constexpr int kExitOk = 0;
constexpr int kExitScriptError = 2;
constexpr std::string_view kLineErrorPrefix = "flightdeck-batch: line ";
}  // namespace

// Any bytes are a script. The reader must finish with 0, or with 2 and a line-numbered error;
// the sanitizers catch everything else.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  std::ostream discard(nullptr);
  std::ostringstream errors;
  const int status = fd::run_script(script, discard, errors);
  const std::string message = errors.str();
  if (status == kExitOk && message.empty()) return 0;
  if (status == kExitScriptError && message.starts_with(kLineErrorPrefix)) return 0;
  std::cerr << "unexpected end: status " << status << ", errors:\n" << message << '\n';
  std::abort();
}
