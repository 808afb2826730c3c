#include "panel/window_strip.h"

namespace fd {

void window_strip_step(Sim&) {}

}  // namespace fd
