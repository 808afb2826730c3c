#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "panel/joystick.h"

namespace fd {

// The first joystick through the Linux joystick interface (/dev/input/js0), read without
// blocking. The kernel reports axis moves as events; each poll reads the pending ones, up to a
// fixed number, and answers with the last position of the X and Y axes. A missing device, a
// read error or a short read makes the poll fail; the device is opened again at a later poll,
// and also when its node disappears or is replaced (unplugged, plugged back).
class LinuxJoystick {
 public:
  explicit LinuxJoystick(std::string device = "/dev/input/js0");
  ~LinuxJoystick();
  LinuxJoystick(const LinuxJoystick&) = delete;
  LinuxJoystick& operator=(const LinuxJoystick&) = delete;

  bool poll(JoystickReading& reading);

 private:
  bool open_device();
  void close_device();
  bool still_plugged_in() const;
  std::size_t events_to_read() const;

  std::string device_;
  int fd_ = -1;
  dev_t opened_device_ = 0;  // identity of the node opened, to notice a new one
  ino_t opened_inode_ = 0;
  int axis_x_ = 0;  // kernel units, -32767..32767
  int axis_y_ = 0;
};

// A kernel axis value (-32767..32767, centre 0) on the joystick service's scale 0..65535.
unsigned kernel_axis_to_reading(int value);

// Why the device at `path` cannot serve as a joystick now (it is missing, cannot be opened or
// is no joystick), or empty when it can.
std::string joystick_problem(const std::string& path);

// How often, in wall-clock time, the poll function touches the device. The simulation polls ten
// times a virtual second, which at "as fast as possible" is hundreds of thousands of times a
// wall-clock second; a hand on a stick moves far slower, so a poll closer than `read_ms` to the
// last one answers as that one did, and a missing device is looked for again every `retry_ms`.
struct JoystickPace {
  int read_ms = 5;
  int retry_ms = 1000;
};

// A poll function over the device for `Sim::joystick`.
JoystickPoll linux_joystick_poll(std::string device = "/dev/input/js0", JoystickPace pace = {});

}  // namespace fd
