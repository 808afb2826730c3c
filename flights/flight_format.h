#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "flights/flight_record.h"

namespace fd {

// A saved flight is a text: a first line "flightdeck-flight VERSION", then one value a line as
// NAME=VALUE, then a last line "end". Numbers are written so that they read back exactly. Lines
// may end in "\n" or "\r\n", and a UTF-8 byte-order mark at the start is skipped, as in scripts.
inline constexpr int kFlightFileVersion = 1;

void write_flight(std::ostream& out, const FlightRecord& record);
// Reads a whole text into `record` (which gives the panel's shape: which members exist).
// Returns the reason it was refused, empty when it was read in full; `record` is then
// unspecified, so read into a copy. What it keeps is bounded by the names a flight has, whatever
// the text holds: a name it does not know is refused as soon as it is met.
std::string read_flight(std::string_view text, FlightRecord& record);

}  // namespace fd
