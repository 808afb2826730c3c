#include "panel/charts.h"

namespace fd {

void chart_clearing(Sim&) {}

void chart_drawing(Sim&) {}

}  // namespace fd
