#pragma once

#include <string>
#include <vector>

#include "script/script_runner.h"

namespace fd {

// What one flight of a sweep gives: the collected values as plain text (plain_value_text), and
// "ok", or "failed checks on lines" and their numbers ("failed checks on lines 9 14") for a flight
// that ran to its end with some `expect` or `run until … within` failing, or else the script's
// error with its place ("t.fds:3: ..."), in which case the values are empty.
inline constexpr const char* kFailedChecks = "failed checks on lines";

struct FlightResult {
  std::vector<std::string> values;
  std::string status;
};

// Flies `script` on a fresh simulation and reads the collected names where it ends. Safe to
// call from several threads at once.
FlightResult fly(const std::string& script, const std::vector<std::string>& collected,
                 const BatchOptions& options);

}  // namespace fd
