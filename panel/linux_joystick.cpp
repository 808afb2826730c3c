#include "panel/linux_joystick.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <memory>

namespace fd {

namespace {
constexpr int kKernelAxisMax = 32767;
constexpr double kReadingMax = 65535;
constexpr unsigned char kAxisX = 0;
constexpr unsigned char kAxisY = 1;
constexpr std::size_t kEventsPerRead = 64;
}  // namespace

unsigned kernel_axis_to_reading(int value) {
  const int v = std::clamp(value, -kKernelAxisMax, kKernelAxisMax);
  return static_cast<unsigned>(
      std::lround((v + kKernelAxisMax) * kReadingMax / (2.0 * kKernelAxisMax)));
}

LinuxJoystick::LinuxJoystick(std::string device) : device_(std::move(device)) {}

LinuxJoystick::~LinuxJoystick() { close_device(); }

bool LinuxJoystick::open_device() {
  if (fd_ >= 0) return true;
  fd_ = ::open(device_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  return fd_ >= 0;
}

void LinuxJoystick::close_device() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool LinuxJoystick::poll(JoystickReading& reading) {
  if (!open_device()) return false;
  std::array<js_event, kEventsPerRead> events{};
  for (;;) {
    const ssize_t n = ::read(fd_, events.data(), sizeof events);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // nothing new
    if (n < 0 || n % static_cast<ssize_t>(sizeof(js_event)) != 0) {
      // Unplugged, or the stream lost its alignment: start afresh at a later poll, where the
      // kernel reports the present position again.
      close_device();
      return false;
    }
    if (n == 0) break;
    const auto count = static_cast<std::size_t>(n) / sizeof(js_event);
    for (std::size_t i = 0; i < count; ++i) {
      const js_event& e = events[i];
      if ((e.type & ~JS_EVENT_INIT) != JS_EVENT_AXIS) continue;
      if (e.number == kAxisX) axis_x_ = e.value;
      if (e.number == kAxisY) axis_y_ = e.value;
    }
    if (count < events.size()) break;
  }
  reading.x = kernel_axis_to_reading(axis_x_);
  reading.y = kernel_axis_to_reading(axis_y_);
  return true;
}

JoystickPoll linux_joystick_poll(std::string device) {
  auto joystick = std::make_shared<LinuxJoystick>(std::move(device));
  return [joystick](JoystickReading& reading) { return joystick->poll(reading); };
}

}  // namespace fd
