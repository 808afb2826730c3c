#pragma once

#include <string>

#include "deck/sim.h"

namespace fd {

// Saves the flight to `path` atomically: the text goes to a temporary file beside it
// (NAME.saving-XXXXXX), which then takes the name, so a crash never leaves a half-written file
// under that name. Only a regular file is replaced, keeping its permissions; a new file gets the
// user's umask. A symbolic link is refused rather than followed or replaced, and so is anything
// else that is not a regular file. The temporary file is removed whenever the save fails; one
// left by an earlier save that was killed is named in the error. Returns an error naming the
// file, empty on success.
std::string save_flight(const Sim& sim, const std::string& path);
// Opens a saved flight into `sim`; a file that cannot be read in full (or is not a regular file,
// or is larger than kMaxReadBytes) is refused with an error naming the file and the reason, and
// `sim` is left untouched.
std::string open_flight(Sim& sim, const std::string& path);

}  // namespace fd
