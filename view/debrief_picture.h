#pragma once

#include <QColor>
#include <QImage>
#include <string>

#include "panel/debrief_data.h"

class QPainter;

namespace fd {

// The debrief of a flight in one picture, as an instructor draws it on the board: the track
// over the map with the runway and the ILS beam, the profile against the glide path, speed and
// sink rate over time, the moments that mattered marked on each, and every graded check with
// ✓ or ✗.
inline constexpr int kDebriefWidth = 1000;
inline constexpr int kDebriefHeight = 800;
// The runway's colour, which no other part of the picture uses.
inline constexpr QColor kDebriefRunway{70, 70, 90};

void paint_debrief(QPainter& painter, const DebriefData& flight);
QImage debrief_image(const DebriefData& flight);

// Writes the debrief into a PNG or SVG file, as the name ends; returns an error text, empty on
// success. Needs a QGuiApplication; works off screen.
std::string debrief_file(const DebriefData& flight, const std::string& path);

}  // namespace fd
