#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "flights/flight_codec.h"
#include "flights/flight_record.h"

namespace fd {

// One value of a saved flight: its name in the file, and how it is written from and read into
// a record.
struct FlightField {
  std::string name;
  std::function<std::string(const FlightRecord&)> write;
  std::function<Reason(FlightRecord&, std::string_view)> read;
};

// Every value of a record of this shape (which members of the label arrays exist), in file
// order. The pictures' pixels are apart: picture_image_name and picture_row_name.
std::vector<FlightField> flight_fields(const FlightRecord& shape);

// "PictureN.image" says whether rows follow; "PictureN.rowY" holds row Y.
std::string picture_image_name(std::size_t picture);
std::string picture_row_name(std::size_t picture, int row);
// The row a name stands for when it is one of that picture's rows within kMaxPictureSidePx.
bool is_picture_row_name(std::string_view name, std::size_t picture);

// Bounds on what a saved flight may declare, so that no file can make a picture, a window or a
// clock that costs more than the panel ever needs. A picture's side: the panel's largest is 895
// pixels.
inline constexpr int kMaxPictureSidePx = 2048;
// A picture's user scale in units across it, 0 for none (the attitude indicator's is 140).
inline constexpr double kMinPictureScale = 1e-3;
inline constexpr double kMaxPictureScale = 1e6;
// The window's outer size and a label's place, in twips: 4096 pixels (the panel's is 943 x 533,
// its whole design area 1537 x 844).
inline constexpr int kMaxFormSideTwips = 4096 * 15;
// A label's font (the panel's run from 8.25 to 27.75 points).
inline constexpr double kMinFontSizePt = 1;
inline constexpr double kMaxFontSizePt = 200;
// A timer's interval: the panel's run from 100 ms (the joystick poll, held roll) to 3000 ms (the
// slow main tick); a shorter one would make a `run` line fire ever more events.
inline constexpr int kMinTimerIntervalMs = 100;
inline constexpr int kMaxTimerIntervalMs = 3'600'000;

// Once every value is read: puts what only the bars' lines say (the throttle lever, the vertical
// range) into the state, and checks what no single value can say: the relations between them.
// Empty when the record holds.
Reason finish_flight_record(FlightRecord& r);

}  // namespace fd
