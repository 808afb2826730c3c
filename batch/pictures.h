#pragma once

namespace fd {

// flightdeck-batch with the window built: the same command line, with Qt drawing the script's
// picture surfaces, snapshots and plots off screen. Returns the exit status. Qt stays inside
// this module, so the rest of the batch tool builds without it.
int batch_main_with_pictures(int argc, char** argv);

}  // namespace fd
