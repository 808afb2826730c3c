#include "core/presets.h"

namespace fd {

void apply_preset(Sim&, int) {}

}  // namespace fd
