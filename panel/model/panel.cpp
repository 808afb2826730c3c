/*
 * Builds a panel from its design layout; asking for a picture without a surface throws.
 */
#include "panel/model/panel.h"

#include <stdexcept>
#include <string>

namespace fd {

Panel::Panel(SurfaceFactory factory) { apply_design_layout(*this, factory); }

void Panel::no_surface(int n) { throw std::out_of_range("no Picture" + std::to_string(n)); }

}  // namespace fd
