/*
 * Flips the main tick between 500 and 3000 ms; any other interval becomes normal.
 */
#include "deck/tick_interval.h"

#include "panel/model/controls.h"

namespace fd {

void toggle_tick_interval(Panel& panel) {
  const bool normal = panel.timers.interval(ctl::kMainTickTimer) == kNormalTickMs;
  panel.timers.set_interval(ctl::kMainTickTimer, normal ? kSlowTickMs : kNormalTickMs);
}

}  // namespace fd
