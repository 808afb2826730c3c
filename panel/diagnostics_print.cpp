#include "panel/diagnostics_print.h"

namespace fd {

void diagnostics_print_step(Sim&) {}

}  // namespace fd
