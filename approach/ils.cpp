#include "approach/ils.h"

namespace fd {

void ils_beam_detection(Sim&) {}

void glide_slope_step(Sim&) {}

void localizer_step(Sim&) {}

}  // namespace fd
