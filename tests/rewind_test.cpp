#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "deck/inputs.h"
#include "deck/startup.h"
#include "flights/compact_image.h"
#include "flights/flight_file.h"
#include "flights/flight_format.h"
#include "flights/flight_history.h"
#include "flights/flight_inputs.h"
#include "panel/model/controls.h"
#include "tests/support/in_process_script.h"
#include "tests/support/saved_flights.h"

namespace fd {
namespace {

using testing::flight_text;
using testing::FlightEnd;
using testing::kIntoTheBeam;
using testing::Outcome;
using testing::run;

// ---- Flown on from a rewind equals flown on from a flight saved at the mark ------------------

struct Moment {
  const char* name;
  std::string to_mark;  // lines that end at the mark, its time a whole multiple of 10 s
  std::string beyond;   // lines flown past the mark and undone by the rewind
  std::string rewind;   // the rewind line back to that mark
  int after_ms;         // flown on after it
  std::function<bool(const Sim&)> at_mark;  // what makes this moment the one meant
};

void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

class RewoundFlight : public ::testing::TestWithParam<Moment> {};

TEST_P(RewoundFlight, FliesOnAsTheFlightSavedAtTheMark) {
  const Moment& c = GetParam();
  testing::SplitFlight flight{"flightdeck-rewind"};
  const std::string on = "run " + std::to_string(c.after_ms) + "\ndump\n";

  const Outcome saved = flight.save_moment(c.to_mark);
  const FlightEnd rewound = flight.fly(c.to_mark + c.beyond + c.rewind + "\nprint time\n" + on);
  const FlightEnd opened = flight.fly(flight.load_moment() + "print time\n" + on);
  ASSERT_EQ(saved.status, 0) << saved.err;
  ASSERT_EQ(rewound.outcome.status, 0) << rewound.outcome.err;
  ASSERT_EQ(opened.outcome.status, 0) << opened.outcome.err;

  Sim sim;
  ASSERT_EQ(flight.open_moment(sim), "");
  EXPECT_TRUE(c.at_mark(sim)) << "the mark is not at the moment meant";

  EXPECT_EQ(rewound.outcome.out, opened.outcome.out);
  // Every control, timer and picture as well, not only what the dump shows.
  EXPECT_EQ(rewound.saved, opened.saved);
}

// GoogleTest's macro declares locals of its own (`info`, `t`) around the cases and names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
INSTANTIATE_TEST_SUITE_P(
    Moments, RewoundFlight,
    ::testing::Values(
        Moment{"AtTheStart", "", "run 4000\nclick Okno_wyswietlania 20\nrun 3000\n", "rewind 5000",
               9000, [](const Sim& s) { return s.p.timers.now() == 0; }},
        Moment{"JustAfterStart", "run 10000\n", "scroll VScroll1 90\nrun 9999\n", "rewind 9999",
               7000, [](const Sim& s) { return s.p.timers.now() == 10000; }},
        // The changes before the mark come back from the log: a set, a click, ticks run by hand
        // and a `whenever` acting inside the clock's advance.
        Moment{"MidTurn",
               "set kurs_wartosc_zadana 200\ntick 3\nwhenever kurs > 190 do scroll VScroll1 270\n"
               "run 2500\nclick Okno_wyswietlania 1\nfire Timer7 2\nrun 17500\n",
               "click Okno_wyswietlania 1\nrun 25000\n", "rewind 25000", 20000,
               [](const Sim& s) { return s.s.dk != 0 && s.s.kurs > 180 && s.s.kurs < 270; }},
        Moment{"InTheBeam", "run 5000\n" + kIntoTheBeam + "run 5000\n",
               "click Okno_wyswietlania 4\nrun 8000\n", "rewind 8000", 10000,
               [](const Sim& s) {
                 return s.s.stan_wiazki_ILS == Beam::Active &&
                        s.s.stan_auto_reg_ILS_wysokosci == Mode::Auto;
               }},
        Moment{"FlapsMoving", "run 8750\nclick Okno_wyswietlania 20\nrun 1250\n",
               "click Okno_wyswietlania 19\nrun 500\n", "rewind 500", 8000,
               [](const Sim& s) {
                 return s.p.timers.enabled(ctl::kFlapTimer) && s.s.klapy > 0 && s.s.klapy < 40;
               }},
        Moment{
            "RollTimerHeld", "run 8770\npress Etykietka 5\nrun 1230\n",
            "release Etykietka 5\nrun 3000\n", "rewind 3000", 3000,
            [](const Sim& s) { return s.p.timers.enabled(ctl::kRollRightTimer) && s.s.dk != 0; }},
        Moment{"SlowTick", "click Label1\nrun 30000\n", "click Label1\nrun 12345\n", "rewind 12345",
               9000,
               [](const Sim& s) { return s.p.timers.interval(ctl::kMainTickTimer) == 3000; }}),
    [](const auto& info) { return std::string(info.param.name); });
#pragma GCC diagnostic pop

// ---- Which mark, and when there is none -------------------------------------------------------

struct RewindLine {
  const char* name;
  std::string script;
  std::string out;  // what `print time` says after it, or empty
  std::string err;  // the line's error, or empty
};

void PrintTo(const RewindLine& r, std::ostream* os) { *os << r.name; }

class RewindTarget : public ::testing::TestWithParam<RewindLine> {};

TEST_P(RewindTarget, GoesToTheLatestMarkFarEnoughBackOrFailsTheLine) {
  const RewindLine& c = GetParam();
  const Outcome o = run(c.script + "\nprint time\n");
  if (c.err.empty()) {
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.out);
  } else {
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "flightdeck-batch: " + c.err + "\n");
  }
}

// GoogleTest's macro declares locals of its own (`info`, `t`) around the cases and names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
INSTANTIATE_TEST_SUITE_P(
    Lines, RewindTarget,
    ::testing::Values(
        RewindLine{"ExactlyAtAMark", "run 30000\nrewind 10000", "time=20000\n", ""},
        RewindLine{"BetweenMarks", "run 34999\nrewind 5000", "time=20000\n", ""},
        RewindLine{"ZeroIsTheLatestMark", "run 34999\nrewind 0", "time=30000\n", ""},
        RewindLine{"TheStart", "run 9999\nrewind 9999", "time=0\n", ""},
        RewindLine{"AgainFromTheMark", "run 34999\nrewind 5000\nrewind 1", "time=10000\n", ""},
        RewindLine{"TheOpenedMoment",
                   "run 2500\nsave " + std::string(::testing::TempDir()) +
                       "/rewind-open.flight\nload " + ::testing::TempDir() +
                       "/rewind-open.flight\nrun 10000\nrewind 9000",
                   "time=2500\n", ""},
        RewindLine{"ThirtyMinutesBack", "run 1900000\nrewind 1800000", "time=100000\n", ""},
        RewindLine{"BeforeTheStart", "run 9999\nrewind 10000", "",
                   "<stdin>:2: no mark lies 10000 ms or more before now (9999 ms); the earliest "
                   "is at 0 ms"},
        RewindLine{"BeforeARestart", "run 20000\nrestart\nrun 5000\nrewind 6000", "",
                   "<stdin>:4: no mark lies 6000 ms or more before now (5000 ms); the earliest is "
                   "at 0 ms"},
        RewindLine{"OlderThanHalfAnHour", "run 1900000\nrewind 1800001", "",
                   "<stdin>:2: no mark lies 1800001 ms or more before now (1900000 ms); the "
                   "earliest is at 100000 ms"},
        RewindLine{"Negative", "rewind -1", "",
                   "<stdin>:1: rewind time in ms must be a whole number from 0 to 3155760000000, "
                   "not -1"},
        RewindLine{"Missing", "rewind", "", "<stdin>:1: missing time in ms"},
        RewindLine{"Extra", "run 10000\nrewind 1 2", "", "<stdin>:2: extra argument 2"}),
    [](const auto& info) { return std::string(info.param.name); });
#pragma GCC diagnostic pop

// ---- The joystick's readings -----------------------------------------------------------------

TEST(FlightHistory, ReplaysTheJoystickAsItWasRead) {
  // Every reading differs and every third poll fails: a replay that polled the stick again, or
  // took a reading at the wrong event, would show other axes.
  int polls = 0;
  Sim sim;
  form_load(sim);
  form_activate(sim);
  sim.joystick = [&polls](JoystickReading& r) {
    ++polls;
    r = {static_cast<unsigned>(polls * 97 % 65536), static_cast<unsigned>(polls * 31 % 65536)};
    return polls % 3 != 0;
  };
  FlightHistory history(sim, nullptr);
  sim.p.timers.advance(4050);
  history.fire_by_hand(ctl::kJoystickTimer);  // a script's `fire`, between two events
  sim.p.timers.advance(5950);
  const std::string at_mark = flight_text(sim);
  ASSERT_NE(sim.s.joystik_LP, 0);
  sim.p.timers.advance(15000);
  ASSERT_EQ(operator_rewind(sim, 15000), "");
  EXPECT_EQ(sim.p.timers.now(), 10000);
  EXPECT_EQ(flight_text(sim), at_mark);
}

// ---- Pictures held as runs ---------------------------------------------------------------------

TEST(CompactImage, GivesBackEveryPixelAndKeepsFlatPicturesSmall) {
  const Rgb a{1, 2, 3}, b{200, 100, 50};
  struct Case {
    const char* name;
    std::vector<Rgb> pixels;
    std::size_t runs;
  };
  std::vector<Rgb> flat(800 * 600, a);
  std::vector<Rgb> striped = flat;
  for (std::size_t i = 0; i < striped.size(); i += 1000) striped[i] = b;
  const Case cases[] = {
      {"keeps no image", {}, 0},
      {"one pixel", {b}, 1},
      {"alternating", {a, b, a, b, a}, 5},
      {"flat", flat, 1},
      {"flat with dots", striped, 2 * 480},
  };
  for (const Case& c : cases) {
    const SurfaceImage image{800, 600, 140, 140, c.pixels};
    const CompactImage compact = compact_image(image);
    EXPECT_EQ(compact.runs.size(), c.runs) << c.name;
    const SurfaceImage back = expand_image(compact);
    EXPECT_EQ(back.pixels, image.pixels) << c.name;
    EXPECT_EQ(back.width, 800) << c.name;
    EXPECT_EQ(back.height, 600) << c.name;
    EXPECT_EQ(back.scale_width, 140) << c.name;
    EXPECT_EQ(back.scale_height, 140) << c.name;
  }
}

// ---- Bounded over a long flight ----------------------------------------------------------------

TEST(FlightHistory, StaysBoundedOverAHundredHoursOfFlight) {
  Sim sim;
  form_load(sim);
  form_activate(sim);
  FlightHistory history(sim, nullptr);
  std::size_t most_marks = 0, most_keyframes = 0, most_changes = 0, most_bytes = 0;
  constexpr std::int64_t kMinute = 60'000;
  for (std::int64_t minute = 1; minute <= 100 * 60; ++minute) {
    // An input a minute: the log grows with the flight unless it is trimmed with the marks.
    operator_scroll(sim, ctl::kCourseBar, minute % 2 ? 90 : 270);
    sim.p.timers.advance(kMinute);
    most_marks = std::max(most_marks, history.marks().size());
    most_keyframes = std::max(most_keyframes, history.keyframes());
    most_changes = std::max(most_changes, history.changes());
    most_bytes = std::max(most_bytes, history.bytes());
  }
  const std::int64_t kept = FlightHistory::kKept_ms / FlightHistory::kMarkEvery_ms;
  EXPECT_EQ(history.marks().size(), static_cast<std::size_t>(kept + 1));
  EXPECT_EQ(most_marks, static_cast<std::size_t>(kept + 1));
  EXPECT_EQ(history.marks().front().time, sim.p.timers.now() - FlightHistory::kKept_ms);
  const double events_a_minute = static_cast<double>(sim.p.timers.events_run()) / (100 * 60);
  const double keyframe_minutes = FlightHistory::kKeyframeEvents / events_a_minute;
  EXPECT_LE(static_cast<double>(most_keyframes), 30 / keyframe_minutes + 2);
  // The log reaches back to the oldest needed keyframe: at most one keyframe's span and the
  // half hour, an input a minute.
  EXPECT_LE(static_cast<double>(most_changes), keyframe_minutes + 30 + 2);
  EXPECT_LT(most_bytes, 4u << 20);
  std::printf("most held over 100 h: %zu marks, %zu keyframes, %zu changes, %zu bytes\n",
              most_marks, most_keyframes, most_changes, most_bytes);

  // The oldest mark kept still rewinds: its keyframe and log are there.
  const FlightHistory::Mark oldest = history.marks().front();
  EXPECT_EQ(operator_rewind(sim, sim.p.timers.now() - oldest.time), "");
  EXPECT_EQ(sim.p.timers.now(), oldest.time);
  EXPECT_EQ(history.marks().size(), 1u);
}

}  // namespace
}  // namespace fd
