#pragma once

#include <sstream>
#include <string>

#include "script/script_runner.h"

namespace fd::testing {

// What a batch script did when run in this process: its exit status and what it printed.
struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
};

inline Outcome run(const std::string& script, const BatchOptions& options = {}) {
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  Outcome o;
  o.status = run_script(in, out, err, options);
  o.out = out.str();
  o.err = err.str();
  return o;
}

}  // namespace fd::testing
