#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "app/instructor_controls.h"
#include "flights/flight_file.h"
#include "flights/flight_format.h"
#include "flights/flight_history.h"
#include "panel/model/controls.h"
#include "script/script_commands.h"
#include "script/script_runner.h"
#include "station_fixture.h"
#include "tests/support/saved_flights.h"
#include "view/timeline.h"

namespace fd {
namespace {

std::string read_file(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using testing::flight_text;

// What `dump` prints for a simulation, through the batch tool's own command.
std::string dump_of(Sim& sim) {
  std::ostringstream out;
  const BatchOptions options;
  ScriptCommands commands(sim, out, options);
  commands.run_line("dump", 1);
  return out.str();
}

class RewindTest : public testing::InstructorStationTest {
 public:
  // What the moments' steps use.
  using InstructorStationTest::wall;
  using StationTest::click;
  using StationTest::key;
  using StationTest::panel;
  using StationTest::press_at;
  using StationTest::release_at;
  QString path(const QString& name) const { return dir.filePath(name); }
  // The wall clock moves on by `ms` in small steps, each waking the clock as its timer would,
  // so that no wake-up comes too late to catch up.
  void fly(std::int64_t ms) {
    for (; ms > 100; ms -= 100) wall(100);
    wall(ms);
  }
  QPoint roll_label() const { return centre_of(panel().etykietka(ctl::kRollRightLabel)); }
  void trough_click(int bar) {
    click_at(bar_part(panel().vscroll(bar), QStyle::SC_ScrollBarAddPage));
  }

 protected:
  void SetUp() override {
    InstructorStationTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }

  QTemporaryDir dir;
};

// ---- Flown on from a rewind equals flown on from the flight saved at the mark ---------------

struct WindowMoment {
  const char* name;
  std::function<void(RewindTest&)> to_mark;  // real inputs and wall time up to the mark
  std::int64_t mark_ms;
  std::function<void(RewindTest&)> beyond;  // 10 to 20 s past the mark, undone by Backspace
  std::function<bool(const Sim&)> at_mark;  // what makes this moment the one meant
};

void PrintTo(const WindowMoment& m, std::ostream* os) { *os << m.name; }

class WindowRewind : public RewindTest, public ::testing::WithParamInterface<WindowMoment> {
 public:
  // Flights saved at a moment in the beam, by the batch tool's commands on the same surfaces.
  void open_in_the_beam() {
    next_path = path("beam.flight");
    std::istringstream script(testing::kIntoTheBeam + "run 7000\nsave " + next_path.toStdString() +
                              "\n");
    std::ostringstream out, err;
    BatchOptions options;
    options.surfaces = make_recording_surface;
    ASSERT_EQ(run_script(script, out, err, options), 0) << err.str();
    key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(sim->p.timers.now(), 7000);
  }
};

TEST_P(WindowRewind, FliesOnAsTheFlightSavedAtTheMark) {
  const WindowMoment& c = GetParam();
  c.to_mark(*this);
  ASSERT_EQ(sim->p.timers.now(), c.mark_ms);
  EXPECT_TRUE(c.at_mark(*sim)) << "the mark is not at the moment meant";
  const QString at_mark = path("mark.flight");
  next_path = at_mark;
  key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();

  c.beyond(*this);
  key(Qt::Key_Backspace);
  EXPECT_EQ(sim->p.timers.now(), c.mark_ms);
  EXPECT_TRUE(clock->paused()) << "the clock pauses at the mark";
  EXPECT_EQ(flight_text(*sim), read_file(at_mark));
  key(Qt::Key_Space);
  fly(6000);
  const std::string rewound = flight_text(*sim);
  const std::string rewound_dump = dump_of(*sim);

  next_path = at_mark;
  key(Qt::Key_O, Qt::ControlModifier);
  fly(6000);
  EXPECT_EQ(dump_of(*sim), rewound_dump);
  // Every control, timer and picture: the text holds the pictures' pixels.
  EXPECT_EQ(flight_text(*sim), rewound);
  EXPECT_NE(rewound.find("Picture1.image=rows"), std::string::npos);
}

// GoogleTest's macro declares locals of its own (`info`, `t`) around the cases and names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
INSTANTIATE_TEST_SUITE_P(
    Moments, WindowRewind,
    ::testing::Values(WindowMoment{"JustAfterStart", [](RewindTest& t) { t.fly(10000); }, 10000,
                                   [](RewindTest& t) {
                                     t.click(t.panel().okno(ctl::kCourseLetter));
                                     t.fly(12000);
                                   },
                                   [](const Sim& s) { return s.s.kurs == 180; }},
                      WindowMoment{"MidTurn",
                                   [](RewindTest& t) {
                                     t.fly(2000);
                                     t.trough_click(ctl::kCourseBar);
                                     t.trough_click(ctl::kCourseBar);
                                     t.fly(18000);
                                   },
                                   20000, [](RewindTest& t) { t.fly(15000); },
                                   [](const Sim& s) { return s.s.dk != 0 && s.s.kurs != 180; }},
                      WindowMoment{"InTheBeam",
                                   [](RewindTest& t) {
                                     static_cast<WindowRewind&>(t).open_in_the_beam();
                                     t.fly(3000);
                                   },
                                   10000,
                                   [](RewindTest& t) {
                                     t.click(t.panel().okno(ctl::kIlsLetter));
                                     t.fly(11000);
                                   },
                                   [](const Sim& s) {
                                     return s.s.stan_wiazki_ILS == Beam::Active &&
                                            s.s.stan_auto_reg_ILS_wysokosci == Mode::Auto;
                                   }},
                      WindowMoment{"FlapsMoving",
                                   [](RewindTest& t) {
                                     t.fly(8750);
                                     t.click(t.panel().okno(ctl::kFlaps40Button));
                                     t.fly(1250);
                                   },
                                   10000,
                                   [](RewindTest& t) {
                                     t.click(t.panel().okno(ctl::kFlaps0Button));
                                     t.fly(11000);
                                   },
                                   [](const Sim& s) {
                                     return s.p.timers.enabled(ctl::kFlapTimer) && s.s.klapy > 0 &&
                                            s.s.klapy < 40;
                                   }},
                      WindowMoment{"RollTimerHeld",
                                   [](RewindTest& t) {
                                     t.fly(8770);
                                     t.press_at(t.roll_label());
                                     t.fly(1230);
                                   },
                                   10000,
                                   [](RewindTest& t) {
                                     t.fly(3000);
                                     t.release_at(t.roll_label());
                                     t.fly(9000);
                                   },
                                   [](const Sim& s) {
                                     return s.p.timers.enabled(ctl::kRollRightTimer) && s.s.dk != 0;
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });
#pragma GCC diagnostic pop

// ---- Backspace again, the timeline, and what the user chose ----------------------------------

TEST_F(RewindTest, BackspaceAgainGoesAMarkFurtherAndTheTimelineToTheMarkBeforeTheClick) {
  key(Qt::Key_Plus);  // x2
  fly(17500);         // 35 s
  Timeline* timeline = controls->timeline();
  ASSERT_NE(timeline, nullptr);
  EXPECT_EQ(timeline->marks(), (std::vector<std::int64_t>{0, 10000, 20000, 30000}));

  key(Qt::Key_Backspace);  // the latest mark at least 10 s back
  EXPECT_EQ(sim->p.timers.now(), 20000);
  wall(1999);
  key(Qt::Key_Backspace);  // again within two seconds: the mark before
  EXPECT_EQ(sim->p.timers.now(), 10000);
  EXPECT_EQ(timeline->marks(), (std::vector<std::int64_t>{0, 10000}));
  wall(2000);
  key(Qt::Key_Space);
  fly(12600);  // 35.2 s again at x2
  EXPECT_EQ(sim->p.timers.now(), 35200);
  EXPECT_EQ(clock->speed(), 2) << "a rewind keeps the speed";
  key(Qt::Key_Backspace);  // more than two seconds later: from now
  EXPECT_EQ(sim->p.timers.now(), 20000);

  key(Qt::Key_Space);
  fly(10000);  // 40 s
  const QPoint between = timeline->mapTo(station.get(), QPoint(timeline->x_of(25000) + 1, 5));
  QTest::mouseClick(handle(), Qt::LeftButton, {}, between);
  EXPECT_EQ(sim->p.timers.now(), 20000);
  EXPECT_TRUE(clock->paused());
  EXPECT_TRUE(status().message_text().contains("Rewound")) << status().message_text().toStdString();
}

// At 50 s the strip spans the 50 s the marks cover: each mark lies well apart from the next,
// a click at any of them goes back to it, and the tooltip names the instant under the pointer.
TEST_F(RewindTest, AtFiftySecondsEveryMarkCanBeClickedOnTheTimeline) {
  fly(50000);
  Timeline* timeline = controls->timeline();
  ASSERT_NE(timeline, nullptr);
  const std::vector<std::int64_t> marks = timeline->marks();
  ASSERT_EQ(marks, (std::vector<std::int64_t>{0, 10000, 20000, 30000, 40000, 50000}));
  EXPECT_EQ(timeline->span(), 50000);
  EXPECT_TRUE(timeline->grab().save(QStringLiteral(FD_BUILD_DIR "/timeline-at-50s.png")));
  for (std::size_t i = 1; i < marks.size(); ++i)
    EXPECT_GE(timeline->x_of(marks[i]) - timeline->x_of(marks[i - 1]), timeline->width() / 6);
  EXPECT_EQ(timeline->words_at(timeline->x_of(20000)),
            QStringLiteral("0:00:20.000: click to go back to the mark before"));
  // The oldest mark, at the strip's left end, is a click away.
  const QPoint first = timeline->mapTo(station.get(), QPoint(timeline->x_of(0) + 1, 5));
  QTest::mouseClick(handle(), Qt::LeftButton, {}, first);
  EXPECT_EQ(sim->p.timers.now(), 0);
  EXPECT_FALSE(status().shown().message_is_error) << status().message_text().toStdString();
}

TEST_F(RewindTest, NoMarkFarEnoughBackIsSaidAndNothingMoves) {
  fly(9000);
  key(Qt::Key_Backspace);
  EXPECT_EQ(sim->p.timers.now(), 9000);
  EXPECT_FALSE(clock->paused());
  EXPECT_EQ(status().shown().message_is_error, true);
}

// ---- A recorded session with rewinds replays in the batch tool -------------------------------

struct BatchRun {
  int status;
  std::string out;
  std::string err;
};

BatchRun run_batch(const QString& script) {
  QProcess process;
  process.start(FD_BATCH_EXE, {script});
  if (!process.waitForFinished(120000)) return {-1, "", "did not finish"};
  return {process.exitCode(), process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

TEST_F(RewindTest, ASessionWithRewindsReplaysToTheSameDumpAndSavedFlight) {
  const QString recording = path("session.fds");
  ASSERT_TRUE(controls->start_recording(recording, RecordingStart{.how = "preset 4 at launch"}));
  fly(3300);
  click(panel().okno(ctl::kCourseLetter));
  fly(1700);
  trough_click(ctl::kCourseBar);
  fly(9000);
  press_at(roll_label());
  fly(4400);
  release_at(roll_label());
  fly(8100);               // 26.5 s
  key(Qt::Key_Backspace);  // to 10 s
  EXPECT_EQ(sim->p.timers.now(), 10000);
  key(Qt::Key_Space);
  fly(2500);
  click(panel().okno(ctl::kFlaps40Button));
  fly(21000);              // 33.5 s
  key(Qt::Key_Backspace);  // to 20 s
  wall(800);
  key(Qt::Key_Backspace);  // again: to 10 s
  EXPECT_EQ(sim->p.timers.now(), 10000);
  key(Qt::Key_Space);
  fly(4321);
  click(panel().okno(ctl::kSpeedLetter));
  fly(7000);
  EXPECT_TRUE(controls->recording()) << "a rewind keeps the recording";
  controls->stop_recording();
  ASSERT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();

  const std::string text = read_file(recording);
  EXPECT_NE(text.find("\nrewind 16500\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nrewind 13500\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nrewind 10000\n"), std::string::npos) << text;
  const QString window_flight = path("window.flight");
  ASSERT_TRUE(controls->save_file(window_flight.toStdString()));
  const QString replay = path("replay.fds");
  const QString replay_flight = path("replay.flight");
  std::ofstream(replay.toStdString(), std::ios::binary)
      << text << "dump\nsave " << replay_flight.toStdString() << "\n";
  const BatchRun r = run_batch(replay);
  ASSERT_EQ(r.status, 0) << r.err << "\n" << text;
  EXPECT_EQ(r.out, dump_of(*sim)) << text;
  EXPECT_EQ(read_file(replay_flight), read_file(window_flight));
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
