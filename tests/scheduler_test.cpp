#include "panel/model/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace fd {
namespace {

struct Log {
  std::string events;
  void record(Scheduler& s, int n) {
    events += std::to_string(n) + "@" + std::to_string(s.now()) + " ";
  }
};

TEST(Scheduler, TimersDueTogetherFireInAscendingNumber) {
  Scheduler s;
  Log log;
  for (int n : {7, 2}) {
    s.set_handler(n, [&, n] { log.record(s, n); });
  }
  s.set_interval(2, 500);
  s.set_interval(7, 250);
  s.set_enabled(7, true);
  s.set_enabled(2, true);
  s.advance(1000);
  EXPECT_EQ(log.events, "7@250 2@500 7@500 7@750 2@1000 7@1000 ");
  EXPECT_EQ(s.now(), 1000);
}

TEST(Scheduler, EnablingAnEnabledTimerKeepsItsCountdown) {
  Scheduler s;
  Log log;
  s.set_handler(3, [&] { log.record(s, 3); });
  s.set_interval(3, 100);
  s.set_enabled(3, true);
  s.advance(60);
  s.set_enabled(3, true);
  s.advance(60);
  EXPECT_EQ(log.events, "3@100 ");
}

TEST(Scheduler, HandlerChangesAffectOnlyLaterEvents) {
  Scheduler s;
  Log log;
  s.set_interval(2, 500);
  s.set_interval(6, 500);
  s.set_handler(2, [&] {
    log.record(s, 2);
    s.set_enabled(6, false);  // Timer6 was due at the same instant, after Timer2
    s.set_interval(2, 300);
  });
  s.set_handler(6, [&] { log.record(s, 6); });
  s.set_enabled(2, true);
  s.set_enabled(6, true);
  s.advance(1200);
  EXPECT_EQ(log.events, "2@500 2@800 2@1100 ");
}

TEST(Scheduler, FireRunsHandlerWithoutTouchingClockOrCountdown) {
  Scheduler s;
  Log log;
  s.set_handler(5, [&] { log.record(s, 5); });
  s.set_interval(5, 500);
  s.fire(5);  // disabled, still runs
  s.set_enabled(5, true);
  s.advance(400);
  s.fire(5);
  s.advance(100);
  EXPECT_EQ(log.events, "5@0 5@400 5@500 ");
}

TEST(Scheduler, ReenablingRestartsTheCountdown) {
  Scheduler s;
  Log log;
  s.set_handler(4, [&] { log.record(s, 4); });
  s.set_interval(4, 100);
  s.set_enabled(4, true);
  s.advance(50);
  s.set_enabled(4, false);
  s.advance(30);
  s.set_enabled(4, true);
  s.advance(150);
  EXPECT_EQ(log.events, "4@180 ");
}

TEST(Scheduler, SamplersSeeEachInstantAfterItsEventsAndInIdOrder) {
  Scheduler s;
  Log log;
  s.set_handler(2, [&] { log.record(s, 2); });
  s.set_interval(2, 500);
  s.set_enabled(2, true);
  const int slow = s.add_sampler(500, 500, [&](std::int64_t t) {
    log.events += "a" + std::to_string(t) + "@" + std::to_string(s.now()) + " ";
  });
  s.add_sampler(250, 250, [&](std::int64_t t) { log.events += "b" + std::to_string(t) + " "; });
  s.advance(600);
  s.advance(400);  // the instant 1000 is reached by the end of an advance, not by an event
  s.remove_sampler(slow);
  s.advance(250);
  EXPECT_EQ(log.events, "b250 2@500 a500@500 b500 b750 2@1000 a1000@1000 b1000 b1250 ");
  EXPECT_EQ(s.now(), 1250);
}

TEST(Scheduler, SamplerMayRemoveItselfWhileItRuns) {
  Scheduler s;
  int id = 0;
  std::string seen;
  id = s.add_sampler(100, 100, [&](std::int64_t t) {
    seen += std::to_string(t) + " ";
    if (t == 200) s.remove_sampler(id);
  });
  s.advance(1000);
  EXPECT_EQ(seen, "100 200 ");
}

// A restart or an opened flight sets the clock anywhere: samplers go on from that instant, with
// no burst of samples for instants the flight never passed through.
TEST(Scheduler, SetClockRestartsSamplersAtTheNewInstant) {
  Scheduler s;
  std::string seen;
  s.add_sampler(100, 100, [&](std::int64_t t) { seen += std::to_string(t) + " "; });
  s.advance(250);
  s.restore_now(5000);
  s.advance(150);
  s.restore_now(0);
  s.advance(100);
  EXPECT_EQ(seen, "100 200 5000 5100 0 100 ");
}

// Stepping event by event takes the samples due on the way, as advancing does.
TEST(Scheduler, RunNextTakesSamplesOnTheWayAndStopsWithoutTimers) {
  Scheduler s;
  std::string seen;
  s.set_handler(2, [&] { seen += "2@" + std::to_string(s.now()) + " "; });
  s.set_interval(2, 500);
  s.set_enabled(2, true);
  s.add_sampler(200, 200, [&](std::int64_t t) { seen += "s" + std::to_string(t) + " "; });
  EXPECT_TRUE(s.run_next());
  EXPECT_EQ(seen, "s200 s400 2@500 ");
  s.set_enabled(2, false);
  EXPECT_FALSE(s.run_next());
  EXPECT_EQ(s.now(), 500);
}

TEST(Scheduler, AnEnabledTimerWithIntervalZeroNeverFires) {
  Scheduler s;
  int fired = 0;
  s.set_handler(5, [&] { ++fired; });
  s.set_interval(5, 0);
  s.set_enabled(5, true);
  EXPECT_FALSE(s.next_due().has_value());
  s.advance(10000);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(s.now(), 10000);
  // Given a proper interval it runs from then on.
  s.set_interval(5, 100);
  s.advance(250);
  EXPECT_EQ(fired, 2);
}

// Watchers look after each event the clock runs, stepped or advanced, before the samples of
// its instant; `fire` runs a handler outside the clock and tells no one.
TEST(Scheduler, WatchersHearEveryEventOfTheClock) {
  Scheduler s;
  Log log;
  for (int n : {7, 2}) s.set_handler(n, [&, n] { log.record(s, n); });
  s.set_interval(2, 500);
  s.set_interval(7, 250);
  s.set_enabled(2, true);
  s.set_enabled(7, true);
  s.add_sampler(500, 500, [&](std::int64_t t) { log.events += "s" + std::to_string(t) + " "; });
  const int id = s.add_watcher([&] { log.events += "w "; });
  s.advance(500);
  s.fire(2);
  EXPECT_TRUE(s.run_next());
  s.remove_watcher(id);
  s.advance(250);
  EXPECT_EQ(log.events, "7@250 w 2@500 w 7@500 w s500 2@500 7@750 w 2@1000 7@1000 s1000 ");
}

// A watcher ends an advance at the instant of its event: the events and samples still due there
// run, nothing later; the next advance goes on from there.
TEST(Scheduler, EndAdvanceHereFinishesTheInstantAndStops) {
  Scheduler s;
  Log log;
  for (int n : {7, 2}) s.set_handler(n, [&, n] { log.record(s, n); });
  s.set_interval(2, 500);
  s.set_interval(7, 250);
  s.set_enabled(2, true);
  s.set_enabled(7, true);
  s.add_sampler(500, 500, [&](std::int64_t t) { log.events += "s" + std::to_string(t) + " "; });
  s.add_watcher([&] {
    if (s.now() == 500) s.end_advance_here();
  });
  s.advance(10000);
  EXPECT_EQ(log.events, "7@250 2@500 7@500 s500 ");
  EXPECT_EQ(s.now(), 500);
  log.events.clear();
  s.advance(250);
  EXPECT_EQ(log.events, "7@750 ");
  EXPECT_EQ(s.now(), 750);
  s.end_advance_here();  // outside an advance: nothing to end
  s.advance(250);
  EXPECT_EQ(s.now(), 1000);
}

TEST(Scheduler, TheClockStopsAtTheEndOfTimeWithoutOverflow) {
  // Timers near the end of the 64-bit range: their next due instant would not fit. The clock
  // stops a century in, and what is due after it never runs. A runaway would fire without end, so
  // the handler gives up after a few.
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  Scheduler s;
  int fired = 0;
  s.set_handler(2, [&] {
    if (++fired > 3) throw std::runtime_error("the timer fires without end");
  });
  s.restore_now(kMax - 1000);
  s.restore(2, {500, true, kMax - 600});
  int sampled = 0;
  const int sampler = s.add_sampler(kMax - 100, 1, [&](std::int64_t) { ++sampled; });
  EXPECT_NO_THROW(s.advance_to(kMax));
  EXPECT_NO_THROW(s.advance(1'000'000));
  EXPECT_FALSE(s.run_next());
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(sampled, 0);
  s.remove_sampler(sampler);
  const std::int64_t century_ms = 36525LL * 24 * 3600 * 1000;
  EXPECT_EQ(s.now(), century_ms);

  // A timer due just before the end still fires there, once.
  s.restore_now(century_ms - 1000);
  s.restore(2, {500, true, century_ms - 500});
  s.advance_to(kMax);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(s.now(), century_ms);
}

// Two timers brought to fall due at one instant in different ways: whichever way, the lower
// number fires first there. Each case is flown for every pair of timers, both ways round.
struct MeetingCase {
  const char* name;
  // Sets up timers `one` and `other` so that both next fall due at `at`.
  void (*arrange)(Scheduler& s, int one, int other);
  std::int64_t at;
};

const MeetingCase kMeetings[] = {
    {"same interval, the higher enabled first",
     [](Scheduler& s, int one, int other) {
       s.set_interval(one, 100);
       s.set_interval(other, 100);
       s.set_enabled(other, true);
       s.set_enabled(one, true);
     },
     100},
    {"intervals 100 and 300 meeting at 300",
     [](Scheduler& s, int one, int other) {
       s.set_interval(one, 300);
       s.set_interval(other, 100);
       s.set_enabled(other, true);
       s.set_enabled(one, true);
     },
     300},
    {"enabled later, due with the other",
     [](Scheduler& s, int one, int other) {
       s.set_interval(other, 300);
       s.set_enabled(other, true);
       s.advance(200);
       s.set_interval(one, 100);
       s.set_enabled(one, true);
     },
     300},
    {"an interval changed mid-run",
     [](Scheduler& s, int one, int other) {
       s.set_interval(one, 500);
       s.set_interval(other, 100);
       s.set_enabled(one, true);
       s.set_enabled(other, true);
       s.advance(50);
       s.set_interval(one, 250);
     },
     300},
    {"disabled and enabled again",
     [](Scheduler& s, int one, int other) {
       s.set_interval(one, 200);
       s.set_interval(other, 400);
       s.set_enabled(one, true);
       s.set_enabled(other, true);
       s.advance(100);
       s.set_enabled(one, false);
       s.advance(100);
       s.set_enabled(one, true);
     },
     400},
    {"phases put back as a saved flight holds them",
     [](Scheduler& s, int one, int other) {
       s.restore_now(1000);
       s.restore(other, {500, true, 1200});
       s.restore(one, {100, true, 1200});
     },
     1200},
};

TEST(Scheduler, TimersMeetingAtOneInstantFireInAscendingNumber) {
  for (const MeetingCase& c : kMeetings) {
    for (int a = Scheduler::kFirst; a <= Scheduler::kLast; ++a) {
      for (int b = Scheduler::kFirst; b <= Scheduler::kLast; ++b) {
        if (a == b) continue;
        // Arranged with each of the two in either role; the order at the
        // instant must not follow the arrangement but the numbers.
        for (const bool stepped : {false, true}) {
          SCOPED_TRACE(std::string(c.name) + ", Timer" + std::to_string(a) + " and Timer" +
                       std::to_string(b) + (stepped ? ", event by event" : ", advanced"));
          Scheduler s;
          std::vector<int> at_meeting;
          for (const int n : {a, b}) {
            s.set_handler(n, [&s, &at_meeting, &c, n] {
              if (s.now() == c.at) at_meeting.push_back(n);
            });
          }
          c.arrange(s, a, b);
          if (stepped) {
            while (s.now() <= c.at && s.run_next()) continue;
          } else {
            s.advance_to(c.at);
          }
          ASSERT_EQ(at_meeting.size(), 2u);
          EXPECT_EQ(at_meeting[0], std::min(a, b));
          EXPECT_EQ(at_meeting[1], std::max(a, b));
        }
      }
    }
  }
}

// The simulation binds its steps as plain functions; such a step may be replaced by a handler,
// and a handler by a step, between events and by the step itself while it runs.
TEST(Scheduler, StepsCalledDirectlyKeepTheClocksOrder) {
  struct Counter {
    Scheduler* s = nullptr;
    std::string seen;
  } counter;
  Scheduler s;
  counter.s = &s;
  s.set_step<[](Counter& c) {
    c.seen += "step@" + std::to_string(c.s->now()) + " ";
    c.s->set_handler(3, [&c] { c.seen += "handler@" + std::to_string(c.s->now()) + " "; });
  }>(3, counter);
  s.set_step<[](Counter& c) { c.seen += "7@" + std::to_string(c.s->now()) + " "; }>(7, counter);
  s.set_interval(3, 100);
  s.set_interval(7, 100);
  s.set_enabled(7, true);
  s.set_enabled(3, true);
  s.advance(200);
  EXPECT_EQ(counter.seen, "step@100 7@100 handler@200 7@200 ");
}

}  // namespace
}  // namespace fd
