#include "approach/tower.h"

namespace fd {

void tower_request_step(SimState&) {}

}  // namespace fd
