#include "sweep/flight.h"

#include <exception>
#include <sstream>

#include "deck/values.h"
#include "names/names.h"

namespace fd {

FlightResult fly(const std::string& script, const std::vector<std::string>& collected,
                 const BatchOptions& options) {
  std::istringstream in(script);
  std::ostringstream out;  // what the flight prints is not the table's
  FlightResult result;
  ScriptEnd end;
  // A flight runs on a worker thread: whatever it throws must end it, not the program.
  try {
    end = run_script_to_end(in, out, options, [&](Sim& sim) {
      for (const std::string& name : collected)
        result.values.push_back(plain_value_text(find_name(name, sim.p).read(sim)));
    });
  } catch (const std::exception& e) {
    end = {2, std::string("internal error: ") + e.what()};
  }
  if (end.status == 1) {
    // It flew to its end: the values stand, and the status names the checks that failed.
    result.status = kFailedChecks;
    for (const CheckResult& check : end.report.checks)
      if (!check.passed) result.status += " " + std::to_string(check.line);
    return result;
  }
  if (end.status != 0) {
    result.values.clear();
    result.status = end.error.empty() ? "failed" : end.error;
    return result;
  }
  result.status = "ok";
  return result;
}

}  // namespace fd
