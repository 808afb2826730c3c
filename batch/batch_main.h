#pragma once

#include <functional>

#include "script/script_runner.h"

namespace fd {

// The whole command line of flightdeck-batch: `flightdeck-batch [--student STUDENT.fds]
// [SCRIPT]`, the script read from the file SCRIPT, or from standard input when none is given or
// SCRIPT is "-", with a scripted student's inputs if given; `--help` and `--version` answer on
// standard output. Sets the locale for shown texts and returns the exit status.
int batch_main(int argc, char** argv, const BatchOptions& options = {});

// The same, with the options chosen for the script: `options_for(false)` when the script is a
// file that cannot read a picture (script_may_read_pictures), `options_for(true)` otherwise
// (a script read from a pipe may say anything).
int batch_main(int argc, char** argv,
               const std::function<BatchOptions(bool may_read_pictures)>& options_for);

}  // namespace fd
