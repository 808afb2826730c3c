#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "deck/flight_codec.h"
#include "deck/flight_record.h"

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

// The largest side a saved picture may declare, in pixels.
inline constexpr int kMaxPictureSidePx = 16384;

// Once every value is read: puts what only the bars' lines say (the throttle lever, the vertical
// range) into the state, and checks what no single value can say: the relations between them.
// Empty when the record holds.
Reason finish_flight_record(FlightRecord& r);

}  // namespace fd
