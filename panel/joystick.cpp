/*
 * Polls the joystick once per timer event and, on success, stores both axes in the state scaled to
 * -7.5..7.5 and shows them on labels.
 */
#include "panel/joystick.h"

#include <algorithm>

#include "core/format.h"

namespace fd {

namespace {
constexpr double kReadingMax = 65535;  // the service reports each axis in 0..65535
constexpr double kAxisSpan = 15;       // shown as -7.5 .. 7.5
constexpr const char* kPattern = "###0.00";

double scaled(unsigned position) {
  // Readings above the maximum are clamped: 65535 gives 7.5, 0 gives -7.5.
  return (std::min<double>(position, kReadingMax) / kReadingMax - 0.5) * kAxisSpan;
}
}  // namespace

void joystick_poll_step(SimState& s, Panel& panel, const JoystickPoll& joystick) {
  JoystickReading reading;
  if (!joystick || !joystick(reading)) return;
  s.joystik_LP = scaled(reading.x);
  s.joystik_GD = scaled(reading.y);
  panel.label2.caption = format_number(s.joystik_LP, kPattern);
  panel.label4.caption = format_number(s.joystik_GD, kPattern);
}

}  // namespace fd
