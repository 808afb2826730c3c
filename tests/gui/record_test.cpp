#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/instructor_controls.h"
#include "app/script_player.h"
#include "flights/flight_file.h"
#include "panel/model/controls.h"
#include "script/script_commands.h"
#include "station_fixture.h"

namespace fd {
namespace {

std::string read_file(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What `dump` prints for a simulation, through the batch tool's own command.
std::string dump_of(Sim& sim) {
  std::ostringstream out;
  const BatchOptions options;
  ScriptCommands commands(sim, out, options);
  commands.run_line("dump", 1);
  return out.str();
}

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

// The station with the instructor's controls on a wall clock the test moves, as the program
// wires them.
class SessionTest : public testing::InstructorStationTest {
 protected:
  void SetUp() override {
    InstructorStationTest::SetUp();
    enlarge();  // Clear maps lies right of the instrument panel
    ASSERT_TRUE(dir.isValid());
  }
  QString path(const QString& name) const { return dir.filePath(name); }

  // The recording with a `dump` after it, replayed in the batch tool, against the window.
  void expect_replay_gives_the_windows_dump(const QString& recording) {
    const std::string window_dump = dump_of(*sim);
    const QString replay = path("replay.fds");
    std::ofstream(replay.toStdString(), std::ios::binary) << read_file(recording) << "dump\n";
    const BatchRun r = run_batch(replay);
    ASSERT_EQ(r.status, 0) << r.err << "\n" << read_file(recording);
    EXPECT_EQ(r.out, window_dump) << read_file(recording);
  }

  // A session of a person at the panel: mode letters, a dragged bar, a held roll, flaps, a
  // pause with steps (one of them stopping between two events due at one instant, with a
  // click there), a change of speed and a restart with a preset.
  void fly_a_session() {
    wall(700);
    click(panel().okno(ctl::kCourseLetter));
    wall(1300);
    click(panel().okno(ctl::kSpeedLetter));
    wall(450);
    SetpointBar* bar = panel().vscroll(ctl::kSpeedBar);
    const QPoint thumb = bar_part(bar, QStyle::SC_ScrollBarSlider);
    press_at(thumb);
    move_to(thumb - QPoint(0, 12));
    wall(120);
    move_to(thumb - QPoint(0, 25));
    release_at(thumb - QPoint(0, 25));
    wall(900);
    const QPoint roll = centre_of(panel().etykietka(ctl::kRollRightLabel));
    press_at(roll);
    wall(350);
    release_at(roll);
    wall(520);
    click(panel().okno(ctl::kFlaps40Button));
    wall(2000);

    key(Qt::Key_Space);  // pause
    wall(5000);          // nothing runs
    bool between_events = false;
    for (int n = 0; n < 40 && !between_events; ++n) {
      key(Qt::Key_Period);
      const auto due = sim->p.timers.next_due();
      between_events = due && *due == sim->p.timers.now();
    }
    ASSERT_TRUE(between_events) << "no step stopped between two events of one instant";
    click(panel().okno(ctl::kAltitudeLetter));
    key(Qt::Key_Period);
    key(Qt::Key_Space);  // resume
    key(Qt::Key_Plus);   // x2
    key(Qt::Key_Plus);   // x4
    wall(1500);
    key(Qt::Key_F3);  // preset 2
    wall(800);
    click(panel().okno(ctl::kCourseLetter));
    wall(1234);
  }

  QTemporaryDir dir;
};

TEST_F(SessionTest, ASessionRecordedFromLaunchReplaysToTheSameBytes) {
  const QString recording = path("session.fds");
  ASSERT_TRUE(controls->start_recording(recording, RecordingStart{.how = "preset 4 at launch"}));
  EXPECT_TRUE(controls->title().endsWith(QStringLiteral(" — recording")));
  fly_a_session();
  controls->stop_recording();
  EXPECT_FALSE(controls->recording());
  EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();

  const std::string text = read_file(recording);
  EXPECT_TRUE(text.starts_with("# flightdeck " FD_PROJECT_VERSION)) << text;
  for (const char* expected :
       {"\nclick Okno_wyswietlania 17\n", "\nscroll VScroll4 ", "\npress Etykietka 5\n",
        "\nrelease Etykietka 5\n", "\nclick Etykietka 5\n", "\nclick Okno_wyswietlania 20\n",
        "\nstep\n", "\nrestart 2\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  expect_replay_gives_the_windows_dump(recording);
}

TEST_F(SessionTest, ASessionFromASavedFlightReplaysFromThatFile) {
  wall(3000);
  click(panel().okno(ctl::kAltitudeLetter));
  wall(2500);
  const QString flight = path("beam.flight");
  ASSERT_EQ(save_flight(*sim, flight.toStdString()), "");
  controls->restart(7);
  ASSERT_TRUE(controls->open(flight));
  const QString recording = path("from-file.fds");
  ASSERT_TRUE(
      controls->start_recording(recording, RecordingStart{.kind = RecordingStart::Kind::flight,
                                                          .path = flight.toStdString(),
                                                          .how = "the saved flight beam.flight"}));
  fly_a_session();
  controls->stop_recording();
  EXPECT_NE(read_file(recording).find("\nload \"" + flight.toStdString() + "\"\n"),
            std::string::npos);
  expect_replay_gives_the_windows_dump(recording);
}

// Started from the menu in the middle of a flight, the recording keeps that flight beside it.
TEST_F(SessionTest, ARecordingStartedMidFlightFromTheMenuKeepsItsStart) {
  wall(4200);
  click(panel().okno(ctl::kVerticalLetter));
  wall(900);
  const QString recording = path("lesson.fds");
  controls->ask_record_path = [&] { return recording; };
  QAction* item = nullptr;
  for (QAction* a : controls->menu()->actions())
    if (a->text() == QStringLiteral("Record…")) item = a;
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_TRUE(controls->recording());
  EXPECT_EQ(item->text(), QStringLiteral("Stop recording"));
  fly_a_session();
  item->trigger();
  EXPECT_FALSE(controls->recording());
  EXPECT_EQ(item->text(), QStringLiteral("Record…"));
  EXPECT_TRUE(QFileInfo::exists(path("lesson.start.flight")));
  expect_replay_gives_the_windows_dump(recording);
}

TEST_F(SessionTest, EveryLineIsOnDiskAsSoonAsItIsWritten) {
  const QString recording = path("live.fds");
  ASSERT_TRUE(controls->start_recording(recording, RecordingStart{.how = "preset 4"}));
  wall(600);
  click(panel().okno(ctl::kSpeedLetter));
  // Still recording: what is on disk already ends with the click.
  EXPECT_TRUE(read_file(recording).ends_with("run 600\nclick Okno_wyswietlania 15\n"))
      << read_file(recording);
}

TEST_F(SessionTest, AFileThatCannotBeWrittenIsReportedAndNothingRecords) {
  EXPECT_FALSE(
      controls->start_recording(path("no/such/folder/x.fds"), RecordingStart{.how = "preset 4"}));
  EXPECT_FALSE(controls->recording());
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].contains(QStringLiteral("no/such/folder/x.fds")))
      << reports[0].toStdString();
  // Only the marks' history and the instructor's controls listen to the inputs: no recorder.
  EXPECT_EQ(sim->observers, (std::vector<InputObserver*>{history.get(), controls.get()}));
}

// A script played in the window: the player over the program's own wiring.
class PlayTest : public SessionTest {
 protected:
  void play(const std::string& script, int speed, bool real_time) {
    const QString file = path("play.fds");
    std::ofstream(file.toStdString(), std::ios::binary) << script;
    if (real_time) {
      // The program's own wall clock, with the instructor's controls over it.
      controls.reset();
      clock = std::make_unique<WallClock>(*sim);
      syncing = clock->after_events.subscribe([this] { panel().sync(); });
      controls = std::make_unique<InstructorControls>(*station, *sim, *clock);
      controls->report = [this](const QString& m) { reports << m; };
      clock->start();
    }
    clock->set_speed(speed);
    player = std::make_unique<ScriptPlayer>(*sim, panel(), *clock, out, err);
    EXPECT_TRUE(player->load(file.toStdString()));
    controls->follow(*player);
    ending = player->finished.subscribe([this](ScriptPlayer::End how) { ended = how; });
    player->start();
  }
  void TearDown() override {
    player.reset();
    SessionTest::TearDown();
  }

  std::ostringstream out;
  std::ostringstream err;
  std::unique_ptr<ScriptPlayer> player;
  std::optional<ScriptPlayer::End> ended;
  Subscription ending;  // beside the instructor's controls, which follow the play too
};

constexpr const char* kLesson =
    "# turn toward the beam and climb\n"
    "run 1500\n"
    "click Okno_wyswietlania 17\n"
    "scroll VScroll1 40\n"
    "run 2250\n"
    "press Etykietka 5\n"
    "run 333\n"
    "release Etykietka 5\n"
    "click Etykietka 5\n"
    "print time dk\n"
    "click Okno_wyswietlania 20\n"
    "run 4000\n"
    "step\n"
    "click Okno_wyswietlania 19\n"
    "run 0\n"
    "restart 2\n"
    "run 3100\n"
    "click Okno_wyswietlania 15\n"
    "run 2617\n"
    "dump\n";

TEST_F(PlayTest, AScriptPlayedAtSixteenTimesEndsAsInTheBatchTool) {
  play(kLesson, 16, true);
  ASSERT_TRUE(QTest::qWaitFor([this] { return ended.has_value(); }, 60000));
  EXPECT_EQ(*ended, ScriptPlayer::End::finished) << err.str();
  const QString file = path("play.fds");
  const BatchRun batch = run_batch(file);
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(out.str(), batch.out);
  EXPECT_TRUE(batch.out.ends_with(dump_of(*sim)));
  EXPECT_EQ(err.str(), "");
}

// A script with every kind of line that changes the flight, played in the window while the
// session is recorded, then the person at the panel: the recording holds what the script did
// too, each line marked as the script's, and replays to the window's state and saved flight.
TEST_F(PlayTest, AScriptPlayedWhileRecordingReplaysToTheSameFlight) {
  const std::string mid = path("mid.flight").toStdString();
  const std::string script =
      "set wysokosc 700\n"
      "set kurs 270\n"
      "tick 3\n"
      "fire Timer7 2\n"
      "when time >= 1200 do set kurs_wartosc_zadana 100\n"
      "whenever wysokosc < 699 do set Ti_regulatora_predkosci 16\n"
      "run 1500\n"
      "scroll VScroll1 40\n"
      "click Okno_wyswietlania 17\n"
      "run 2000\n"
      "save \"" +
      mid +
      "\"\n"
      "restart 2\n"
      "run 700\n"
      "tick\n"
      "load \"" +
      mid +
      "\"\n"
      "run 1300\n";
  const QString recording = path("played.fds");
  wall(250);
  ASSERT_TRUE(controls->start_recording(recording));
  play(script, 1, false);
  for (int n = 0; n < 1000 && !ended; ++n) {
    wall(100);
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(ended.has_value());
  ASSERT_EQ(*ended, ScriptPlayer::End::finished) << err.str();
  // The person takes the flight on.
  click(panel().okno(ctl::kAltitudeLetter));
  wall(1100);
  key(Qt::Key_Space);
  key(Qt::Key_Period);
  key(Qt::Key_Space);
  wall(600);
  const QString window_flight = path("window.flight");
  ASSERT_EQ(save_flight(*sim, window_flight.toStdString()), "");
  controls->stop_recording();

  const std::string text = read_file(recording);
  const std::string by = "# by " + path("play.fds").toStdString() + ":";
  const std::vector<std::string> expected_lines = {by + "1\nset wysokosc 700\n",
                                                   by + "3\ntick 3\n",
                                                   by + "4\nfire Timer7 2\n",
                                                   by + "5\nset kurs_wartosc_zadana 100\n",
                                                   by + "8\nscroll VScroll1 40\n",
                                                   by + "12\nrestart 2\n",
                                                   by + "14\ntick\n",
                                                   "# script begins: ",
                                                   "# script ends: ",
                                                   "\nclick Okno_wyswietlania 19\n"};
  for (const std::string& expected : expected_lines)
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  const QString replay_flight = path("replay.flight");
  std::ofstream(path("with-save.fds").toStdString(), std::ios::binary)
      << text << "save \"" << replay_flight.toStdString() << "\"\n";
  expect_replay_gives_the_windows_dump(path("with-save.fds"));
  const std::string saved = read_file(window_flight);
  EXPECT_FALSE(saved.empty());
  EXPECT_TRUE(saved == read_file(replay_flight)) << "the saved flights differ";
}

TEST_F(PlayTest, RunLinesWaitForTheWallClockAndAPauseHoldsThem) {
  play("run 1000\nprint time\nrun 1000\nprint time\n", 1, false);
  EXPECT_EQ(out.str(), "");
  wall(600);
  EXPECT_EQ(sim->p.timers.now(), 600);
  key(Qt::Key_Space);
  wall(5000);
  EXPECT_EQ(sim->p.timers.now(), 600);
  key(Qt::Key_Space);
  wall(700);  // past the first run's end: the clock stands there for the next line
  QTest::qWait(20);
  EXPECT_EQ(out.str(), "time=1000\n");
  EXPECT_FALSE(ended.has_value());
  wall(1000);
  QTest::qWait(20);
  EXPECT_EQ(out.str(), "time=1000\ntime=2000\n");
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(*ended, ScriptPlayer::End::finished);
}

TEST_F(PlayTest, AnInputOfThePersonTakesOverAndEndsThePlay) {
  play("run 1000\nclick Okno_wyswietlania 15\nrun 1000\nprint time\n", 1, false);
  EXPECT_EQ(status().playing_text(), QStringLiteral("PLAY play.fds: line 1 of 4"));
  wall(1500);
  QTest::qWait(20);
  EXPECT_EQ(status().playing_text(), QStringLiteral("PLAY play.fds: line 3 of 4"));
  const double before = sim->s.kurs_wartosc_zadana;
  click(panel().okno(ctl::kCourseLetter));
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(*ended, ScriptPlayer::End::taken_over);
  // The station says so, where it said the play was on.
  EXPECT_TRUE(status().playing_text().isEmpty());
  EXPECT_EQ(status().message_text(),
            QStringLiteral("Play of play.fds stopped at line 3: you took over"));
  EXPECT_NE(err.str().find("play.fds:3: play stopped by an input at the panel"), std::string::npos)
      << err.str();
  EXPECT_EQ(controls->exit_status(), 0);
  EXPECT_EQ(sim->s.kurs_wartosc_zadana, before);
  wall(5000);  // the flight goes on, the script does not
  QTest::qWait(20);
  EXPECT_EQ(out.str(), "");
  EXPECT_GT(sim->p.timers.now(), 2000);
}

TEST_F(PlayTest, ABadLineEndsThePlayWithItsNumber) {
  play("run 100\nclick Nothing 3\nprint time\n", 1, false);
  wall(200);
  QTest::qWait(20);
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(*ended, ScriptPlayer::End::failed);
  EXPECT_NE(err.str().find("play.fds:2: unknown control Nothing"), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
  // In the status line too, and the program's status is a failure.
  EXPECT_TRUE(status().shown().message_is_error);
  EXPECT_TRUE(status().message_text().startsWith("play.fds:2: unknown control Nothing"))
      << status().message_text().toStdString();
  EXPECT_EQ(controls->exit_status(), 2);
}

// A line that repeats runs in slices: the window keeps its turn between them and the clock
// stands still until the line is done, and the output is the batch tool's.
TEST_F(PlayTest, ALongLineRunsInSlicesAndEndsAsInTheBatchTool) {
  play("run 700\ntick 100000\nfire Timer7 3000\nstep 5000\nprint time\ndump\n", 1, false);
  wall(700);
  int turns = 0;
  while (!ended) {
    ASSERT_LT(turns, 100000) << "the play never ended";
    // Between two slices the event loop runs, and the wall clock moves the time on in vain.
    QCoreApplication::processEvents();
    ++turns;
    if (sim->p.timers.now() < 700 + 1) wall(100);
    if (player->line() == 2) {
      EXPECT_EQ(sim->p.timers.now(), 700) << "the clock stands while the line runs";
    }
  }
  EXPECT_GT(turns, 2) << "the long lines ran in slices";
  EXPECT_EQ(*ended, ScriptPlayer::End::finished) << err.str();
  const BatchRun batch = run_batch(path("play.fds"));
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(out.str(), batch.out);
  EXPECT_EQ(status().message_text(), QStringLiteral("Played play.fds to its end"));
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
