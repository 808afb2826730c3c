#include "sweep/flight.h"

#include <exception>
#include <ostream>
#include <set>
#include <sstream>

#include "deck/values.h"
#include "names/names.h"
#include "sweep/discarded_output.h"

namespace fd {

FlightResult fly(const std::string& script, const std::vector<std::string>& collected,
                 const BatchOptions& options) {
  std::istringstream in(script);
  // What the flight prints is not the table's: dropped as it comes, however much it prints.
  DiscardedOutput dropped;
  std::ostream out(&dropped);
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
    std::set<long long> named;
    for (const CheckResult& check : end.report.checks)
      if (!check.passed) {
        result.status += " " + std::to_string(check.line);
        named.insert(check.line);
      }
    // A line whose failures were only counted, once, unless named already.
    for (const LessonReport::NotKept& n : end.report.not_kept)
      if (named.insert(n.line).second) result.status += " " + std::to_string(n.line);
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
