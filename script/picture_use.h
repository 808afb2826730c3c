#pragma once

#include <string_view>

namespace fd {

// Whether a script may read a picture: whether any of its words is a command that reads one
// (`pixel`, `snapshot`, `save` with the pictures' pixels) or needs the drawing toolkit (`plot`),
// wherever the word stands (a condition's action, even a comment). A script that cannot read a
// picture runs the same with pictures that draw nothing.
bool script_may_read_pictures(std::string_view script);

}  // namespace fd
