#include "view/wall_clock.h"

#include <QEventLoop>
#include <QTimer>
#include <cstdint>
#include <string>

#include "deck/sim.h"
#include "deck/steps.h"
#include "panel_fixture.h"

namespace fd {
namespace {

// A simulation whose timers only record when they fire, on a wall clock the test sets.
struct Rig {
  Sim sim;
  std::int64_t wall_ms = 5000;  // any origin: the virtual clock starts where the scheduler is
  WallClock clock{sim, [this] { return wall_ms; }};
  std::string fired;
  int syncs = 0;
  Subscription counting;

  Rig() {
    for (int n = Scheduler::kFirst; n <= Scheduler::kLast; ++n)
      sim.p.timers.set_handler(n, [this, n] {
        fired += std::to_string(n) + "@" + std::to_string(sim.p.timers.now()) + " ";
      });
    for (int n : {3, 4, 5, 6, 8}) sim.p.timers.set_enabled(n, false);  // leave Timer2 and Timer7
    counting = clock.after_events.subscribe([this] { ++syncs; });
    clock.start();
  }
  void wait_until(std::int64_t virtual_ms) {
    wall_ms = 5000 + virtual_ms;
    clock.wake();
  }
};

TEST(WallClock, WakesWhenTheNextTimerFallsDue) {
  Rig rig;
  EXPECT_TRUE(rig.clock.timer().isActive());
  EXPECT_EQ(rig.clock.timer().interval(), 250);  // Timer7 first
  rig.wait_until(250);
  EXPECT_EQ(rig.fired, "7@250 ");
  EXPECT_EQ(rig.clock.timer().interval(), 250);
  rig.wait_until(500);
  EXPECT_EQ(rig.fired, "7@250 2@500 7@500 ");
  EXPECT_EQ(rig.syncs, 2);
}

TEST(WallClock, FollowsTheWallClockWhateverTheWakeUps) {
  Rig rig;
  rig.wait_until(120);  // woken early: nothing due, nothing to show
  EXPECT_EQ(rig.fired, "");
  EXPECT_EQ(rig.syncs, 0);
  EXPECT_EQ(rig.clock.timer().interval(), 130);
  rig.wait_until(1000);  // woken late: everything due runs, in order
  EXPECT_EQ(rig.fired, "7@250 2@500 7@500 7@750 2@1000 7@1000 ");
  EXPECT_EQ(rig.sim.p.timers.now(), 1000);
  EXPECT_EQ(rig.syncs, 1);
}

TEST(WallClock, SlowModeTicksSixTimesLessOften) {
  Rig rig;
  rig.sim.p.timers.set_enabled(ctl::kAutothrottleTimer, false);
  rig.sim.p.timers.set_interval(2, 3000);
  rig.clock.reschedule();
  EXPECT_EQ(rig.clock.timer().interval(), 3000);
  rig.wait_until(3000);
  EXPECT_EQ(rig.clock.timer().interval(), 3000);
  rig.wait_until(6000);
  EXPECT_EQ(rig.fired, "2@3000 2@6000 ");
}

TEST(WallClock, AnInputThatStartsATimerIsHeardAtOnce) {
  Rig rig;
  rig.wait_until(40);
  rig.sim.p.timers.set_enabled(ctl::kRollRightTimer, true);  // a roll label pressed
  rig.clock.reschedule();
  EXPECT_EQ(rig.clock.timer().interval(), 100);
  rig.wait_until(140);
  EXPECT_EQ(rig.fired, "3@140 ");
}

TEST(WallClock, SleepsWhenNoTimerIsEnabled) {
  Rig rig;
  rig.sim.p.timers.set_enabled(ctl::kMainTickTimer, false);
  rig.sim.p.timers.set_enabled(ctl::kAutothrottleTimer, false);
  rig.clock.reschedule();
  EXPECT_FALSE(rig.clock.timer().isActive());
}

TEST(WallClock, TimeLostToASuspendIsDroppedNotCaughtUp) {
  Rig rig;
  rig.wait_until(3'600'000);  // an hour asleep past the wake-up due at 250
  EXPECT_EQ(rig.sim.p.timers.now(), 250 + WallClock::kMaxCatchUp_ms);
  EXPECT_EQ(rig.fired, "7@250 2@500 7@500 7@750 2@1000 7@1000 7@1250 ");
  rig.fired.clear();
  rig.wait_until(3'600'500);  // from then on, in step with the wall clock again
  EXPECT_EQ(rig.sim.p.timers.now(), 1750);
  EXPECT_EQ(rig.fired, "2@1500 7@1500 7@1750 ");
}

// The events a flight sees when the wall clock moves in uneven steps, at one speed, until the
// virtual clock has reached `until`.
std::string events_at_speed(int speed, std::int64_t until) {
  Rig rig;
  rig.sim.p.timers.set_enabled(8, true);
  rig.clock.set_speed(speed);
  const std::int64_t wall_end = 5000 + until / speed;
  for (std::int64_t step = 1; rig.wall_ms < wall_end; step = step % 97 + 13) {
    rig.wall_ms = std::min(rig.wall_ms + step, wall_end);
    rig.clock.wake();
  }
  EXPECT_EQ(rig.sim.p.timers.now(), until) << "x" << speed;
  return rig.fired;
}

TEST(WallClock, EverySpeedRunsTheSameEventsInTheSameOrder) {
  const std::int64_t until = 16000;
  const std::string at_normal_speed = events_at_speed(1, until);
  EXPECT_NE(at_normal_speed.find("8@16000 "), std::string::npos);
  for (int speed : {2, 4, 8, 16}) EXPECT_EQ(events_at_speed(speed, until), at_normal_speed);
}

TEST(WallClock, AtEightTimesTheWakeUpsComeEightTimesSooner) {
  Rig rig;
  rig.clock.set_speed(8);
  EXPECT_EQ(rig.clock.timer().interval(), 32);  // 250 ms of flight, rounded up
  rig.wall_ms += 32;
  rig.clock.wake();
  EXPECT_EQ(rig.fired, "7@250 ");
  EXPECT_EQ(rig.sim.p.timers.now(), 256);
}

TEST(WallClock, SpeedChangesWhileRunningCountFromThatMoment) {
  Rig rig;
  rig.wait_until(1000);
  rig.clock.set_speed(8);
  rig.wall_ms += 125;  // 1000 ms of flight at x8
  rig.clock.wake();
  EXPECT_EQ(rig.sim.p.timers.now(), 2000);
  rig.clock.slower();  // x4
  EXPECT_EQ(rig.clock.speed(), 4);
  rig.wall_ms += 250;
  rig.clock.wake();
  EXPECT_EQ(rig.sim.p.timers.now(), 3000);
  for (int i = 0; i < 8; ++i) rig.clock.faster();
  EXPECT_EQ(rig.clock.speed(), WallClock::kFastest);
  for (int i = 0; i < 8; ++i) rig.clock.slower();
  EXPECT_EQ(rig.clock.speed(), 1);
}

TEST(WallClock, PauseStopsTheVirtualClock) {
  Rig rig;
  rig.wait_until(600);
  rig.clock.set_paused(true);
  EXPECT_FALSE(rig.clock.timer().isActive());
  const std::string before = rig.fired;
  rig.wall_ms += 60'000;
  rig.clock.wake();
  EXPECT_EQ(rig.sim.p.timers.now(), 600);
  EXPECT_EQ(rig.fired, before);
  rig.clock.set_paused(false);  // on from 600, not from where the wall clock went
  EXPECT_EQ(rig.clock.timer().interval(), 150);
  rig.wall_ms += 150;
  rig.clock.wake();
  EXPECT_EQ(rig.fired, before + "7@750 ");
}

TEST(WallClock, AStepRunsExactlyTheNextEvent) {
  Rig rig;
  EXPECT_FALSE(rig.clock.step()) << "steps only while paused";
  rig.clock.set_paused(true);
  std::string seen;
  for (const char* event : {"7@250 ", "2@500 ", "7@500 ", "7@750 "}) {
    ASSERT_TRUE(rig.clock.step());
    seen += event;
    EXPECT_EQ(rig.fired, seen);
  }
  EXPECT_EQ(rig.syncs, 4);
  EXPECT_EQ(rig.sim.p.timers.now(), 750);
  EXPECT_FALSE(rig.clock.timer().isActive());
}

TEST(WallClock, AsFastAsPossibleRunsInSlicesAndGivesTheLoopItsTurn) {
  Rig rig;
  rig.sim.p.timers.set_enabled(8, true);
  rig.clock.set_speed(WallClock::kFastest);
  EXPECT_EQ(rig.clock.timer().interval(), 0);
  // Each reading of this wall clock finds one more millisecond gone.
  WallClock clock(rig.sim, [&rig] { return rig.wall_ms++; });
  const Subscription counting = clock.after_events.subscribe([&rig] { ++rig.syncs; });
  clock.start();
  clock.set_speed(WallClock::kFastest);
  clock.wake();
  EXPECT_EQ(rig.syncs, 1);
  const std::int64_t after_one = rig.sim.p.timers.now();
  EXPECT_GT(after_one, 0);
  EXPECT_LT(after_one, 100 * WallClock::kSlice_ms);
  EXPECT_TRUE(clock.timer().isActive());
  EXPECT_EQ(clock.timer().interval(), 0);
  clock.wake();
  EXPECT_GT(rig.sim.p.timers.now(), after_one);
  EXPECT_EQ(rig.syncs, 2);
}

TEST(WallClock, DrivesTheSimulationFromTheEventLoop) {
  Sim sim;
  form_load(sim);
  int polls = 0;
  sim.joystick = [&polls](JoystickReading&) {
    ++polls;
    return false;
  };
  WallClock clock(sim);  // the real monotonic clock
  QEventLoop loop;
  const Subscription watching = clock.after_events.subscribe([&] {
    if (polls >= 3) loop.quit();
  });
  clock.start();
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a guard, not a measure
  loop.exec();
  EXPECT_GE(polls, 3);
  EXPECT_GE(sim.p.timers.now(), 300);
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
