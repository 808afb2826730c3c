#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace fd {

// No sweep flies more flights than this; a mistake in a range should not queue years of work.
inline constexpr std::int64_t kMaxFlights = 10'000'000;
// A template and a sweep file are read whole before any flight, and every flight's script is the
// template filled in: neither may be larger than this (a template is a few kilobytes).
inline constexpr std::size_t kMaxSweepInputBytes = 1024 * 1024;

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
//   x = 60..200 step 10          # a range: start, end (included when the steps reach it), step
//   y = -5..5                    # step 1 when none is written
//   speed = [220, 250, 280]      # a list of values, each a word without spaces or commas
//   mode = A                     # a single value
//   collect = wysokosc, Etykietka[1].caption
//
// A `#` at the start of a line or after a blank starts a comment that runs to the end of the
// line. A `#` inside a word (`a#1`) is part of it: values are script words, and a comment sign
// glued to one is more likely meant as a character than as a comment.
//
// Range values keep as many decimals as the most precise of the three numbers written, and are
// computed in whole units of that last decimal, so 0..1 step 0.1 ends exactly at 1.0.
struct SweepDefinition {
  std::vector<Placeholder> placeholders;  // in the order of the file
  std::vector<Collected> collected;
};

// Reads a sweep file; `file` names it in the messages. Throws SweepError with the line and the
// reason for the first mistake. `placeholders`, when given, are those the template uses (as
// ScriptTemplate::placeholders() lists them): a key that is neither one of them nor `collect` is
// refused as unknown before its values are read, so a misspelt `collect` is named for what it
// is rather than for the values that follow it.
SweepDefinition read_sweep_file(std::istream& in, const std::string& file,
                                const std::map<std::string, long>* placeholders = nullptr);

}  // namespace fd
