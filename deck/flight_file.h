#pragma once

#include <iosfwd>
#include <string>

#include "deck/flight_record.h"

namespace fd {

// A saved flight is a text file: a first line "flightdeck-flight VERSION", then one value a line
// as NAME=VALUE, then a last line "end". Numbers are written so that they read back exactly.
inline constexpr int kFlightFileVersion = 1;

void write_flight(std::ostream& out, const FlightRecord& record);
// Reads a whole file into `record` (which gives the panel's shape: which members exist).
// Returns the reason it was refused, empty when it was read in full; `record` is then
// unspecified, so read into a copy.
std::string read_flight(std::istream& in, FlightRecord& record);

// Saves the flight to `path` atomically: a crash never leaves a half-written file under that
// name. Returns an error naming the file, empty on success.
std::string save_flight(const Sim& sim, const std::string& path);
// Opens a saved flight into `sim`; a file that cannot be read in full is refused with an
// error naming the file and the reason, and `sim` is left untouched.
std::string open_flight(Sim& sim, const std::string& path);

}  // namespace fd
