#include "panel/model/panel.h"

#include <stdexcept>
#include <string>

namespace fd {

Panel::Panel(SurfaceFactory factory) { apply_design_layout(*this, factory); }

Surface& Panel::surface(int n) {
  Surface* s = picture.at(static_cast<std::size_t>(n)).surface.get();
  if (s == nullptr) throw std::out_of_range("no Picture" + std::to_string(n));
  return *s;
}

}  // namespace fd
