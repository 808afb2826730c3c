#pragma once

#include <iosfwd>
#include <string_view>

namespace fd {

// Runs a script of the batch language against a fresh simulation, writing its output to `out`
// and errors to `err`. Returns the process exit status: 0, or 2 when a line fails.
int run_script(std::istream& script, std::ostream& out, std::ostream& err);

}  // namespace fd
