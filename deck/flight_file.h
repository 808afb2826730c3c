#pragma once

#include <string>

#include "deck/sim.h"

namespace fd {

// Saves the flight to `path` atomically: a crash never leaves a half-written file under that
// name. Returns an error naming the file, empty on success.
std::string save_flight(const Sim& sim, const std::string& path);
// Opens a saved flight into `sim`; a file that cannot be read in full is refused with an
// error naming the file and the reason, and `sim` is left untouched.
std::string open_flight(Sim& sim, const std::string& path);

}  // namespace fd
