#include "panel/refresh.h"

namespace fd {

void panel_refresh_step(Sim&) {}

}  // namespace fd
