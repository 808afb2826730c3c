#include "approach/stall_touchdown.h"

namespace fd {

void stall_touchdown_step(Sim&) {}

}  // namespace fd
