#include "panel/model/panel.h"

namespace fd {

Panel::Panel(SurfaceFactory factory) { apply_design_layout(*this, factory); }

}  // namespace fd
