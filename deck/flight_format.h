#pragma once

#include <iosfwd>
#include <string>

#include "deck/flight_record.h"

namespace fd {

// A saved flight is a text: a first line "flightdeck-flight VERSION", then one value a line as
// NAME=VALUE, then a last line "end". Numbers are written so that they read back exactly.
inline constexpr int kFlightFileVersion = 1;

void write_flight(std::ostream& out, const FlightRecord& record);
// Reads a whole text into `record` (which gives the panel's shape: which members exist).
// Returns the reason it was refused, empty when it was read in full; `record` is then
// unspecified, so read into a copy.
std::string read_flight(std::istream& in, FlightRecord& record);

}  // namespace fd
