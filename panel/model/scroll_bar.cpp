/*
 * Finds the ends of a bar's range, since Min may lie above Max.
 */
#include "panel/model/scroll_bar.h"

#include <algorithm>

namespace fd {

int ScrollBar::low() const {
  // Read once, so that both ends come from one call to the owner's source.
  const Position p = position();
  return std::min(p.min, p.max);
}

int ScrollBar::high() const {
  const Position p = position();
  return std::max(p.min, p.max);
}

}  // namespace fd
