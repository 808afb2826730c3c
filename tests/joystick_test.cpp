/*
 * Tests the joystick at two levels. joystick_poll_step takes whatever a JoystickPoll callback
 * reports into the simulation's two axis variables and two hidden labels, and Timer8 drives it
 * every 100 ms after form_load. LinuxJoystick and linux_joystick_poll read js_event records from a
 * path. Here they are exercised through a named pipe in a temporary folder, which the fixture
 * writes raw records into. Each device test opens the reader with a first poll before opening the
 * writer, because a non-blocking write-only open of a pipe fails while no reader has it open.
 */
#include "panel/joystick.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/state_fields.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "deck/steps.h"
#include "panel/linux_joystick.h"
#include "tests/support/state_text.h"

namespace fd {
namespace {

// A poll that always succeeds with the given raw values, for tests that only care about scaling.
JoystickPoll fixed_reading(unsigned x, unsigned y) {
  return [x, y](JoystickReading& r) {
    r.x = x;
    r.y = y;
    return true;
  };
}

TEST(JoystickPoll, ScalesBothAxesAndShowsThemOnTheHiddenLabels) {
  struct Case {
    unsigned x, y;
    double lp, gd;
    const char* label2;
    const char* label4;
  };
  // The expected value is 15 * (raw / 65535 - 0.5), giving -7.5 to 7.5. For example, 49151 gives
  // 3.7499..., shown as "3.75", and 32767 gives about -0.0001, shown as "-0.00" with its sign
  // kept. The 70000 row shows out-of-range input held at 7.5.
  const Case cases[] = {
      {0, 65535, -7.5, 7.5, "-7.50", "7.50"},
      {65535, 0, 7.5, -7.5, "7.50", "-7.50"},
      {32768, 32767, 15 * (32768 / 65535.0 - 0.5), 15 * (32767 / 65535.0 - 0.5), "0.00", "-0.00"},
      {49151, 16384, 15 * (49151 / 65535.0 - 0.5), 15 * (16384 / 65535.0 - 0.5), "3.75", "-3.75"},
      {70000, 0, 7.5, -7.5, "7.50", "-7.50"},  // beyond the service's range: held at the end
  };
  for (const Case& c : cases) {
    Sim sim;
    sim.joystick = fixed_reading(c.x, c.y);
    joystick_poll_step(sim);
    // EXPECT_DOUBLE_EQ tolerates the last few bits of rounding in the computed cases; the raw
    // value is streamed so a failing row can be identified.
    EXPECT_DOUBLE_EQ(sim.s.joystik_LP, c.lp) << c.x;
    EXPECT_DOUBLE_EQ(sim.s.joystik_GD, c.gd) << c.y;
    EXPECT_EQ(sim.p.label2.caption, c.label2) << c.x;
    EXPECT_EQ(sim.p.label4.caption, c.label4) << c.y;
  }
}

// with_none has no poll function set at all; both cases must leave the zero defaults and the
// labels' original captions.
TEST(JoystickPoll, AFailedOrMissingPollChangesNothing) {
  Sim with_none;
  Sim failing;
  failing.joystick = [](JoystickReading& r) {
    r.x = 65535;  // a failed call may leave rubbish in the record
    return false;
  };
  for (Sim* sim : {&with_none, &failing}) {
    joystick_poll_step(*sim);
    EXPECT_EQ(sim->s.joystik_LP, 0);
    EXPECT_EQ(sim->s.joystik_GD, 0);
    EXPECT_EQ(sim->p.label2.caption, "Label2");
    EXPECT_EQ(sim->p.label4.caption, "Label4");
  }
}

// The second poll writes 65535 into the record but returns false, so the values from the first,
// successful poll (raw 0, giving -7.5) must survive.
TEST(JoystickPoll, AFailureKeepsTheLastSuccessfulReading) {
  Sim sim;
  bool present = true;
  sim.joystick = [&present](JoystickReading& r) {
    r.x = 0;
    r.y = 0;
    return present;
  };
  joystick_poll_step(sim);
  present = false;
  sim.joystick = [&present](JoystickReading& r) {
    r.x = 65535;
    r.y = 65535;
    return present;
  };
  joystick_poll_step(sim);
  EXPECT_EQ(sim.s.joystik_LP, -7.5);
  EXPECT_EQ(sim.p.label2.caption, "-7.50");
}

// 1000 ms of timer time yields exactly 10 polls. Polls that report failure must not make the timer
// disable itself.
TEST(JoystickPoll, Timer8PollsEveryHundredMilliseconds) {
  Sim sim;
  int polls = 0;
  sim.joystick = [&polls](JoystickReading&) {
    ++polls;
    return false;
  };
  form_load(sim);
  sim.p.timers.advance(1000);
  EXPECT_EQ(polls, 10);
  EXPECT_TRUE(sim.p.timers.enabled(ctl::kJoystickTimer));
}

// Both simulations go through form_load and one poll, differing only in the reading, so any field
// other than the two axis variables that differs was wrongly touched. The 37 window captions are
// checked the same way, and the labels stay hidden.
TEST(JoystickPoll, MovesOnlyItsTwoVariablesAndLabels) {
  Sim moved, still;
  form_load(moved);
  form_load(still);
  moved.joystick = fixed_reading(65535, 0);
  joystick_poll_step(moved);
  joystick_poll_step(still);
  for (const StateField& f : state_fields()) {
    if (f.name == "joystik_LP" || f.name == "joystik_GD") continue;
    EXPECT_TRUE(testing::same_field(moved.s, still.s, f)) << f.name;
  }
  for (int n = 0; n < 37; ++n) EXPECT_EQ(moved.p.okno[n].caption, still.p.okno[n].caption);
  EXPECT_EQ(moved.p.label2.visible, false);
  EXPECT_EQ(moved.p.label4.visible, false);
}

// Kernel values run from -32768 to 32767. The reading puts -32767 at 0, 0 at 32768 and 32767 at
// 65535, and -32768 is held at 0.
TEST(LinuxJoystick, KernelAxisMapsOntoTheServiceRange) {
  struct Case {
    int kernel;
    unsigned reading;
  };
  const Case cases[] = {
      {-32767, 0}, {32767, 65535}, {-32768, 0}, {0, 32768}, {-16384, 16383}, {16384, 49152},
  };
  for (const Case& c : cases) EXPECT_EQ(kernel_axis_to_reading(c.kernel), c.reading) << c.kernel;
}

// Each test gets its own temporary folder holding a pipe named js0; tests wanting a path that does
// not exist yet use other names in the same folder.
class JoystickDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/fd_joystick_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fifo_ = dir_ + "/js0";
    ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
  }
  void TearDown() override {
    // The writer is closed before the folder is removed, so no descriptor outlives its pipe.
    if (writer_ >= 0) close(writer_);
    std::filesystem::remove_all(dir_);
  }
  void open_writer() { writer_ = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK); }
  void write_bytes(const void* data, std::size_t n) {
    ASSERT_EQ(write(writer_, data, n), static_cast<ssize_t>(n));
  }
  // Writes one whole js_event with its time field left at zero.
  void send(std::uint8_t type, std::uint8_t number, std::int16_t value) {
    js_event e{};
    e.type = type;
    e.number = number;
    e.value = value;
    write_bytes(&e, sizeof e);
  }

  std::string dir_;
  std::string fifo_;
  int writer_ = -1;
};

// js7 is never created, so every open attempt fails.
TEST_F(JoystickDevice, AMissingDeviceFailsEveryPoll) {
  LinuxJoystick js(dir_ + "/js7");
  JoystickReading r;
  EXPECT_FALSE(js.poll(r));
  EXPECT_FALSE(js.poll(r));
}

// A report carrying the init flag still counts as an axis report. The button event and axis 2 are
// ignored, and the later x event replaces the earlier one, so the first poll after the writes
// gives 16384 (49152) for x and 32767 (65535) for y.
TEST_F(JoystickDevice, ReadsTheLastPositionOfTheFirstTwoAxes) {
  LinuxJoystick js(fifo_);
  JoystickReading r;
  ASSERT_TRUE(js.poll(r));  // opens; nothing reported yet: centred
  EXPECT_EQ(r.x, 32768u);
  open_writer();
  ASSERT_GE(writer_, 0);
  send(JS_EVENT_AXIS | JS_EVENT_INIT, 0, -32767);
  send(JS_EVENT_AXIS | JS_EVENT_INIT, 1, 32767);
  send(JS_EVENT_BUTTON, 0, 1);
  send(JS_EVENT_AXIS, 2, 12345);  // throttle axis: not read
  send(JS_EVENT_AXIS, 0, 16384);
  ASSERT_TRUE(js.poll(r));
  EXPECT_EQ(r.x, 49152u);
  EXPECT_EQ(r.y, 65535u);
  ASSERT_TRUE(js.poll(r));  // no news: the same position
  EXPECT_EQ(r.x, 49152u);
}

// Five bytes are less than one js_event record, so the poll fails and drops the device. The
// still-open writer then reaches the reopened reader.
TEST_F(JoystickDevice, AShortReadFailsAndTheNextPollStartsAfresh) {
  LinuxJoystick js(fifo_);
  JoystickReading r;
  ASSERT_TRUE(js.poll(r));
  open_writer();
  ASSERT_GE(writer_, 0);
  const char half_event[5] = {1, 2, 3, 4, 5};
  write_bytes(half_event, sizeof half_event);
  EXPECT_FALSE(js.poll(r));
  ASSERT_TRUE(js.poll(r));  // opened again
  send(JS_EVENT_AXIS, 1, -32767);
  ASSERT_TRUE(js.poll(r));
  EXPECT_EQ(r.y, 0u);
}

// Opening a directory read-only succeeds, but reading from it fails, so every poll reports
// failure.
TEST_F(JoystickDevice, AReadErrorFails) {
  LinuxJoystick js(dir_);  // a directory opens but cannot be read
  JoystickReading r;
  EXPECT_FALSE(js.poll(r));
  EXPECT_FALSE(js.poll(r));
}

// Only the axis type, with or without the init flag, moves an axis. Types such as 0x83, which sets
// the button bit along with the axis bit, leave x where it was.
TEST_F(JoystickDevice, MalformedEventsArePassedOver) {
  LinuxJoystick js(fifo_);
  JoystickReading r;
  ASSERT_TRUE(js.poll(r));
  open_writer();
  ASSERT_GE(writer_, 0);
  send(JS_EVENT_AXIS, 0, 16384);
  ASSERT_TRUE(js.poll(r));
  ASSERT_EQ(r.x, 49152u);
  for (const std::uint8_t type : std::vector<std::uint8_t>{0x00, 0x04, 0x40, 0x83, 0xff})
    send(type, 0, -32767);
  ASSERT_TRUE(js.poll(r));
  EXPECT_EQ(r.x, 49152u);
  send(JS_EVENT_AXIS, 0, -32767);
  ASSERT_TRUE(js.poll(r));
  EXPECT_EQ(r.x, 0u);
}

// With 1000 queued events, the first poll must stop short of the last value, yet eight polls must
// still reach it without dropping any.
TEST_F(JoystickDevice, APollReadsABoundedNumberOfEvents) {
  LinuxJoystick js(fifo_);
  JoystickReading r;
  ASSERT_TRUE(js.poll(r));
  open_writer();
  ASSERT_GE(writer_, 0);
  // More than one poll takes: the x axis steps through 0, 1, 2, ...
  constexpr int kEvents = 1000;
  for (int i = 0; i < kEvents; ++i) send(JS_EVENT_AXIS, 0, static_cast<std::int16_t>(i));
  std::vector<unsigned> seen;
  for (int poll = 0; poll < 8; ++poll) {
    ASSERT_TRUE(js.poll(r));
    seen.push_back(r.x);
  }
  EXPECT_LT(seen.front(), kernel_axis_to_reading(kEvents - 1));  // not all in one poll
  EXPECT_EQ(seen.back(), kernel_axis_to_reading(kEvents - 1));   // none lost either
}

// Devices that never run dry must still let each poll return. All-zero records carry no axis type,
// so both axes stay centred at 32768.
TEST_F(JoystickDevice, ADeviceThatNeverStopsGivingBytesDoesNotHoldThePollUp) {
  for (const char* endless : {"/dev/zero", "/dev/urandom"}) {
    LinuxJoystick js(endless);
    JoystickReading r;
    for (int poll = 0; poll < 3; ++poll) EXPECT_TRUE(js.poll(r)) << endless;
  }
  LinuxJoystick zeros("/dev/zero");  // all-zero events are no axis reports
  JoystickReading r;
  ASSERT_TRUE(zeros.poll(r));
  EXPECT_EQ(r.x, 32768u);
  EXPECT_EQ(r.y, 32768u);
}

// Each pass creates the pipe, checks that a value gets through, then unlinks it. The poll after
// the unlink must notice the removal and fail, and the next pass must pick the new pipe up.
TEST_F(JoystickDevice, PlugInAfterStartUnplugAndPlugBack) {
  const std::string path = dir_ + "/js1";
  LinuxJoystick js(path);
  JoystickReading r;
  EXPECT_FALSE(js.poll(r));  // not plugged in yet

  for (const std::int16_t value : std::vector<std::int16_t>{32767, -32767}) {
    SCOPED_TRACE(value);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);  // plugged in
    ASSERT_TRUE(js.poll(r));
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    js_event e{};
    e.type = JS_EVENT_AXIS | JS_EVENT_INIT;
    e.number = 1;
    e.value = value;
    ASSERT_EQ(write(writer, &e, sizeof e), static_cast<ssize_t>(sizeof e));
    ASSERT_TRUE(js.poll(r));
    EXPECT_EQ(r.y, kernel_axis_to_reading(value));
    close(writer);
    ASSERT_EQ(unlink(path.c_str()), 0);  // unplugged
    EXPECT_FALSE(js.poll(r));
  }
}

// After the pipe is replaced between polls, the non-blocking writer can only open if the poll
// reopened the new pipe rather than keeping the old one.
TEST_F(JoystickDevice, ANewDeviceInThePlaceOfTheOldOneIsOpened) {
  LinuxJoystick js(fifo_);
  JoystickReading r;
  ASSERT_TRUE(js.poll(r));
  // Unplugged and plugged back between two polls.
  ASSERT_EQ(unlink(fifo_.c_str()), 0);
  ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
  ASSERT_TRUE(js.poll(r));
  open_writer();  // a writer finds a reader only on the new device
  ASSERT_GE(writer_, 0);
  send(JS_EVENT_AXIS, 0, 32767);
  ASSERT_TRUE(js.poll(r));
  EXPECT_EQ(r.x, 65535u);
}

// At "as fast as possible" the simulation polls hundreds of thousands of times a wall-clock
// second: the poll function touches the device at most once per read interval, and looks for a
// missing one once per retry interval, answering in between as it last did.
TEST_F(JoystickDevice, ThePollFunctionTouchesTheDeviceAtItsOwnPace) {
  const std::string later = dir_ + "/js1";
  // With both intervals at 60000, the pipe made after the first failed call is not looked for yet.
  // A fresh poll function with zero intervals finds it at once.
  JoystickPoll missing = linux_joystick_poll(later, {60000, 60000});
  JoystickReading r{1, 2};
  EXPECT_FALSE(missing(r));
  ASSERT_EQ(mkfifo(later.c_str(), 0600), 0);
  EXPECT_FALSE(missing(r));  // not looked for again yet
  EXPECT_TRUE(linux_joystick_poll(later, {0, 0})(r));

  // Both functions read the same pipe; slow repeats its cached centred reading, so the queued
  // event is left for eager to read.
  JoystickPoll slow = linux_joystick_poll(fifo_, {60000, 60000});
  JoystickPoll eager = linux_joystick_poll(fifo_, {0, 0});
  ASSERT_TRUE(slow(r));
  EXPECT_EQ(r.x, 32768u);
  ASSERT_TRUE(eager(r));
  open_writer();
  ASSERT_GE(writer_, 0);
  send(JS_EVENT_AXIS, 0, 32767);
  ASSERT_TRUE(slow(r));
  EXPECT_EQ(r.x, 32768u);  // the last answer, the device untouched
  ASSERT_TRUE(eager(r));
  EXPECT_EQ(r.x, 65535u);
}

// A missing device leaves the label untouched. The open pipe first reports centre ("0.00"), and
// then 32767 maps to 65535, which scales to 7.5.
TEST_F(JoystickDevice, ThePollFunctionFeedsTheSimulation) {
  Sim sim;
  sim.joystick = linux_joystick_poll(dir_ + "/none");
  joystick_poll_step(sim);
  EXPECT_EQ(sim.p.label2.caption, "Label2");
  sim.joystick = linux_joystick_poll(fifo_, {0, 0});
  joystick_poll_step(sim);
  EXPECT_EQ(sim.p.label2.caption, "0.00");
  open_writer();
  ASSERT_GE(writer_, 0);
  send(JS_EVENT_AXIS, 0, 32767);
  joystick_poll_step(sim);
  EXPECT_EQ(sim.p.label2.caption, "7.50");
  EXPECT_EQ(sim.s.joystik_LP, 7.5);
}

}  // namespace
}  // namespace fd
