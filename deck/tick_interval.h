#pragma once

#include "panel/model/panel.h"

namespace fd {

inline constexpr int kNormalTickMs = 500;
inline constexpr int kSlowTickMs = 3000;

// Switches the main tick between normal and slow speed; the model step itself is unchanged.
void toggle_tick_interval(Panel& panel);

}  // namespace fd
