#pragma once

#include "script/script_runner.h"

namespace fd {

// The whole command line of flightdeck-batch: `flightdeck-batch [--student STUDENT.fds]
// [SCRIPT]`, the script read from the file SCRIPT, or from standard input when none is given or
// SCRIPT is "-", with a scripted student's inputs if given; `--help` and `--version` answer on
// standard output. Sets the locale for shown texts and returns the exit status.
int batch_main(int argc, char** argv, const BatchOptions& options = {});

}  // namespace fd
