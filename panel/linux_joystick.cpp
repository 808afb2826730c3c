#include "panel/linux_joystick.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace fd {

namespace {
constexpr int kKernelAxisMax = 32767;
constexpr double kReadingMax = 65535;
constexpr unsigned char kAxisX = 0;
constexpr unsigned char kAxisY = 1;
constexpr std::size_t kEventsPerRead = 64;
// A poll reads no more than this, so that a device that never stops giving bytes cannot hold
// the panel up; a real joystick queues far fewer between two polls.
constexpr std::size_t kMaxEventsPerPoll = 4 * kEventsPerRead;

// Only axis reports (live or of the initial state) move the stick; buttons and malformed
// events (the bytes of something that is no joystick) are passed over.
bool is_axis_event(const js_event& e) { return (e.type & ~JS_EVENT_INIT) == JS_EVENT_AXIS; }
}  // namespace

std::string joystick_problem(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  // Only the joystick interface answers how many axes it has.
  unsigned char axes = 0;
  const bool joystick = ::ioctl(fd, JSIOCGAXES, &axes) == 0;
  ::close(fd);
  return joystick ? std::string() : "not a joystick device";
}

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
  struct stat opened {};
  if (fd_ >= 0 && ::fstat(fd_, &opened) == 0) {
    opened_device_ = opened.st_dev;
    opened_inode_ = opened.st_ino;
  }
  return fd_ >= 0;
}

void LinuxJoystick::close_device() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool LinuxJoystick::still_plugged_in() const {
  struct stat now {};
  return ::stat(device_.c_str(), &now) == 0 && now.st_dev == opened_device_ &&
         now.st_ino == opened_inode_;
}

std::size_t LinuxJoystick::events_to_read() const {
  int queued = 0;
  // Devices that cannot tell (the joystick interface among them) get the fixed bound. A part
  // of an event counts as one, so that the read shows the stream out of step.
  if (::ioctl(fd_, FIONREAD, &queued) != 0) return kMaxEventsPerPoll;
  const auto bytes = static_cast<std::size_t>(std::max(queued, 0));
  return std::min((bytes + sizeof(js_event) - 1) / sizeof(js_event), kMaxEventsPerPoll);
}

bool LinuxJoystick::poll(JoystickReading& reading) {
  // Unplugged, or unplugged and plugged back: the device node is gone or is a new one.
  if (fd_ >= 0 && !still_plugged_in()) close_device();
  if (!open_device()) return false;
  std::array<js_event, kEventsPerRead> events{};
  for (std::size_t left = events_to_read(); left > 0;) {
    const std::size_t wanted = std::min(left, events.size());
    const ssize_t n = ::read(fd_, events.data(), wanted * sizeof(js_event));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // nothing new
    if (n < 0 || n % static_cast<ssize_t>(sizeof(js_event)) != 0) {
      // Unplugged, or the stream lost its alignment: start afresh at a later poll, where the
      // kernel reports the present position again.
      close_device();
      return false;
    }
    const auto count = static_cast<std::size_t>(n) / sizeof(js_event);
    for (std::size_t i = 0; i < count; ++i) {
      const js_event& e = events[i];
      if (!is_axis_event(e)) continue;
      if (e.number == kAxisX) axis_x_ = e.value;
      if (e.number == kAxisY) axis_y_ = e.value;
    }
    if (count < wanted) break;
    left -= count;
  }
  reading.x = kernel_axis_to_reading(axis_x_);
  reading.y = kernel_axis_to_reading(axis_y_);
  return true;
}

JoystickPoll linux_joystick_poll(std::string device, JoystickPace pace) {
  struct Paced {
    Paced(std::string device, JoystickPace p) : joystick(std::move(device)), pace(p) {}
    LinuxJoystick joystick;
    JoystickPace pace;
    std::optional<std::chrono::steady_clock::time_point> last_poll;
    bool last_ok = false;
    JoystickReading last_reading;
  };
  auto paced = std::make_shared<Paced>(std::move(device), pace);
  return [paced](JoystickReading& reading) {
    const auto now = std::chrono::steady_clock::now();
    const int wait_ms = paced->last_ok ? paced->pace.read_ms : paced->pace.retry_ms;
    if (paced->last_poll && now - *paced->last_poll < std::chrono::milliseconds(wait_ms)) {
      if (paced->last_ok) reading = paced->last_reading;
      return paced->last_ok;
    }
    paced->last_poll = now;
    paced->last_ok = paced->joystick.poll(paced->last_reading);
    if (paced->last_ok) reading = paced->last_reading;
    return paced->last_ok;
  };
}

}  // namespace fd
