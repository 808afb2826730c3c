#include "panel/joystick.h"

#include <algorithm>

#include "panel/shown_number.h"

namespace fd {

namespace {
constexpr double kReadingMax = 65535;  // the service reports each axis in 0..65535
constexpr double kAxisSpan = 15;       // shown as -7.5 .. 7.5
constexpr const char* kPattern = "###0.00";

double scaled(unsigned position) {
  return (std::min<double>(position, kReadingMax) / kReadingMax - 0.5) * kAxisSpan;
}
}  // namespace

void joystick_poll_step(SimState& s, Panel& panel, const JoystickPoll& joystick) {
  JoystickReading reading;
  if (!joystick || !joystick(reading)) return;
  s.joystik_LP = scaled(reading.x);
  s.joystik_GD = scaled(reading.y);
  show_number(panel.label2.caption, s.joystik_LP, kPattern);
  show_number(panel.label4.caption, s.joystik_GD, kPattern);
}

}  // namespace fd
