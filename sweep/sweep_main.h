#pragma once

#include "script/script_runner.h"

namespace fd {

// The command line of flightdeck-sweep that flies a sweep:
//   flightdeck-sweep [-j N] [--part K/N] [-o TABLE.csv] TEMPLATE SWEEP
//   flightdeck-sweep --lesson LESSON.fds [-j N] [--report BOOK.csv] STUDENT.fds|DIR...
// and its --help and --version (which also cover the map command, read elsewhere).
// Writes the table (standard output without -o) and returns the exit status: 0 when the table
// is written, whatever its flights gave; 2 for a bad command line, template or sweep file.
int sweep_main(int argc, char** argv, const BatchOptions& options);

}  // namespace fd
