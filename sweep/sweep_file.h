#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace fd {

// No sweep flies more flights than this; a mistake in a range should not queue years of work.
inline constexpr std::int64_t kMaxFlights = 10'000'000;

// One placeholder of the template with every value it takes, as the texts put into the script.
struct Placeholder {
  std::string name;
  std::vector<std::string> values;
  long line = 0;  // where the sweep file gives it
};

// A name to read at the end of every flight, as `print` takes it.
struct Collected {
  std::string name;
  long line = 0;
};

// The contents of a sweep file:
//
//   # a comment
//   x = 60..200 step 10          a range: start, end (included when the steps reach it), step
//   y = -5..5                    step 1 when none is written
//   speed = [220, 250, 280]      a list of values, each a word without spaces or commas
//   mode = A                     a single value
//   collect = wysokosc, Etykietka[1].caption
//
// Range values keep as many decimals as the most precise of the three numbers written, and are
// computed in whole units of that last decimal, so 0..1 step 0.1 ends exactly at 1.0.
struct SweepDefinition {
  std::vector<Placeholder> placeholders;  // in the order of the file
  std::vector<Collected> collected;
};

// Reads a sweep file; `file` names it in the messages. Throws SweepError with the line and the
// reason for the first mistake.
SweepDefinition read_sweep_file(std::istream& in, const std::string& file);

}  // namespace fd
