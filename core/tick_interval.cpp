/*
 * Toggles timer 2: the normal interval becomes slow, and any other interval becomes normal.
 */
#include "core/tick_interval.h"

namespace fd {

void toggle_tick_interval(Panel& panel) {
  constexpr int kMainTick = 2;
  const bool normal = panel.timers.interval(kMainTick) == kNormalTickMs;
  panel.timers.set_interval(kMainTick, normal ? kSlowTickMs : kNormalTickMs);
}

}  // namespace fd
