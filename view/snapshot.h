#pragma once

#include <QSize>
#include <optional>
#include <string>

#include "deck/sim.h"

namespace fd {

// The client size a snapshot shows: the size the program gave the window (its outer size, as
// a window without a frame shows it), or the whole design area before that. `request`, when not
// empty, overrides it: "full" for the whole design area, or "WIDTHxHEIGHT" in pixels. Nothing
// when the request is malformed.
std::optional<QSize> snapshot_size(const Sim& sim, const std::string& request);

// Renders the whole window as it shows the simulation now into a PNG file, at the size given
// by the FLIGHTDECK_SNAPSHOT_SIZE environment variable (see `snapshot_size`). Returns an error
// text, empty on success. Needs a QApplication.
std::string snapshot_png(Sim& sim, const std::string& path);

}  // namespace fd
