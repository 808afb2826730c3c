/*
 * Answers any script with one error line and exit status 2, reading nothing.
 */
#include "batch/script_runner.h"

#include <istream>
#include <ostream>

namespace fd {

int run_script(std::istream&, std::ostream&, std::ostream& err, const BatchOptions&) {
  err << "flightdeck-batch: not built yet\n";
  return 2;
}

}  // namespace fd
