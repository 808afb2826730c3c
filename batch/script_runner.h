#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "core/sim.h"

namespace fd {

struct BatchOptions {
  // Makes the picture surfaces; null gives surfaces that keep their size but draw nothing.
  SurfaceFactory surfaces = nullptr;
  // Renders the whole window as it shows now into a PNG file; returns an error text, empty on
  // success. Empty when the tool was built without the window.
  std::function<std::string(Sim&, const std::string& path)> snapshot;
};

// Runs a script of the batch language against a fresh simulation, writing its output to `out`
// and errors to `err`. Returns the process exit status: 0, or 2 when a line fails.
int run_script(std::istream& script, std::ostream& out, std::ostream& err,
               const BatchOptions& options = {});

}  // namespace fd
