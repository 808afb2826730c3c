#pragma once

namespace fd {

// The whole command line of flightdeck-sweep, with Qt running for the pictures: `map ...` draws
// an envelope picture, anything else flies a sweep whose flights draw their picture surfaces off
// screen. Returns the exit status. Qt stays inside this module, so the sweep's own code builds
// without it.
int sweep_main_with_pictures(int argc, char** argv);

}  // namespace fd
