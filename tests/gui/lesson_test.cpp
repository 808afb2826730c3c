#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_player.h"
#include "core/name_table.h"
#include "deck/approach_score.h"
#include "deck/input_observer.h"
#include "flights/flight_file.h"
#include "panel/model/controls.h"
#include "script/lesson_report.h"
#include "script/script_commands.h"
#include "script/student_script.h"
#include "station_fixture.h"
#include "tests/support/files.h"
#include "view/debrief_window.h"
#include "view/lesson_pane.h"

namespace fd {
namespace {

const std::string kLessons = FD_SOURCE_DIR "/docs/lessons/";

// What the batch tool makes of a lesson with a scripted student.
struct BatchLesson {
  int status = 0;
  std::vector<std::string> output;             // its lines
  std::map<std::string, std::string> printed;  // name=value lines of its output
  std::vector<std::string> failures;           // its failed checks, without the tool's name
};

BatchLesson batch_lesson(const std::string& lesson_path, const std::string& student) {
  QProcess batch;
  batch.start(FD_BATCH_EXE, {"--student", QString::fromStdString(kLessons + student),
                             QString::fromStdString(lesson_path)});
  EXPECT_TRUE(batch.waitForFinished(120000));
  BatchLesson result;
  result.status = batch.exitCode();
  result.output = testing::lines_of(batch.readAllStandardOutput().toStdString());
  for (const std::string& line : result.output)
    if (const std::size_t equals = line.find('='); equals != std::string::npos)
      result.printed[line.substr(0, equals)] = line.substr(equals + 1);
  // "flightdeck-batch: LESSON:13: REASON", as the pane lists it: "line 13: REASON".
  const std::string prefix = "flightdeck-batch: " + lesson_path + ":";
  for (const std::string& line : testing::lines_of(batch.readAllStandardError().toStdString()))
    if (line.starts_with(prefix)) result.failures.push_back("line " + line.substr(prefix.size()));
  return result;
}

// What `dump` prints for a simulation, through the batch tool's own command.
std::vector<std::string> dump_of(Sim& sim) {
  std::ostringstream out;
  const BatchOptions options;
  ScriptCommands commands(sim, out, options);
  commands.run_line("dump", 1);
  return testing::lines_of(out.str());
}

// A lesson played in the station, flown by a person: the clock follows a wall clock the test
// moves, and every input reaches the panel as a mouse click at the control.
class LessonInWindow : public testing::InstructorStationTest {
 protected:
  ScriptPlayer* lesson() const { return controls->lesson(); }
  bool playing() const { return lesson() != nullptr && lesson()->playing(); }
  LessonPane& pane() const { return controls->lesson_pane(); }

  // The wall clock moves on at most `ms` at a time, the lesson going on at each stop, until the
  // virtual clock reaches `at` or the lesson ends.
  void fly_to(std::int64_t at) {
    for (int n = 0; n < 100000 && playing() && sim->p.timers.now() < at; ++n) {
      wall(std::min<std::int64_t>(at - sim->p.timers.now(), 500));
      QApplication::processEvents();
    }
  }

  // Moves a setpoint bar to `target` as a person does with the mouse: a click in the trough for
  // each large step, then on an arrow for each small one.
  void move_bar(int n, int target) {
    SetpointBar* bar = panel().vscroll(n);
    // The widget runs on negated values when the bar's top end is the larger.
    const int sign = bar->value() == bar->model_value() ? 1 : -1;
    for (int clicks = 0; clicks < 400 && bar->model_value() != target; ++clicks) {
      const int ahead = sign * (target - bar->model_value());
      const bool page = bar->pageStep() > bar->singleStep() && std::abs(ahead) >= bar->pageStep();
      const QStyle::SubControl part =
          ahead > 0 ? (page ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarAddLine)
                    : (page ? QStyle::SC_ScrollBarSubPage : QStyle::SC_ScrollBarSubLine);
      click_at(bar_part(bar, part));
    }
    EXPECT_EQ(bar->model_value(), target) << "VScroll" << n;
  }

  // One line of a student's script, done with the mouse.
  void send(const StudentInput& input) {
    std::istringstream words(input.text);
    std::string command, control;
    int value = 0;
    words >> command >> control;
    if (command == "scroll" && control.starts_with("VScroll") && words >> value)
      return move_bar(std::stoi(control.substr(7)), value);
    if (command == "click" && control == "Okno_wyswietlania" && words >> value)
      return click(panel().okno(value));
    ADD_FAILURE() << "no mouse input for the student's line " << input.text;
  }

  // Plays `lesson` with the inputs of `student` sent at their times as real input events.
  void fly_lesson(const std::string& lesson_path, const std::string& student) {
    std::ifstream in(kLessons + student);
    const StudentScript script = read_student_script(in, kLessons + student);
    ASSERT_FALSE(script.inputs.empty());
    ASSERT_TRUE(controls->lesson_file(lesson_path)) << reports.join('\n').toStdString();
    // The lesson's first line restarts the flight: the student's time is the clock's.
    for (const StudentInput& input : script.inputs) {
      fly_to(input.at_ms);
      ASSERT_TRUE(playing()) << "the lesson ended before the student's line " << input.line;
      ASSERT_EQ(sim->p.timers.now(), input.at_ms);
      send(input);
    }
    fly_to(Scheduler::kEndOfTime);
    ASSERT_FALSE(playing());
  }

  QStringList pane_lines(QString mark) const {
    return pane().lines().filter(QRegularExpression("^" + mark));
  }
};

// Each lesson flown in the window by its good and its poor student, their inputs as mouse
// clicks at the panel: the student's inputs never end the lesson; the pane lists every check
// and names each failed one as the batch tool does for the same student; the flight ends in the
// batch tool's state to the last digit, and the approach in its score.
TEST_F(LessonInWindow, EachLessonFlownWithTheMouseIsGradedAsTheBatchToolGradesIt) {
  struct Case {
    const char* lesson;
    const char* student;
    int checks;
    int failed;
  };
  const Case cases[] = {
      {"heading.fds", "heading-good.fds", 7, 0},       {"heading.fds", "heading-poor.fds", 7, 2},
      {"climb.fds", "climb-good.fds", 7, 0},           {"climb.fds", "climb-poor.fds", 7, 2},
      {"approach.fds", "approach-good.fds", 10, 0},    {"approach.fds", "approach-poor.fds", 10, 5},
      {"approach.fds", "approach-gear-up.fds", 10, 3}, {"speed.fds", "speed-good.fds", 4, 0},
      {"speed.fds", "speed-poor.fds", 4, 2},           {"stall.fds", "stall-good.fds", 8, 0},
      {"stall.fds", "stall-poor.fds", 8, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.student);
    // The lesson as shipped, with the state printed at its end.
    QTemporaryDir dir;
    const std::string path = dir.filePath(c.lesson).toStdString();
    std::ofstream(path) << testing::read_file(kLessons + c.lesson) << "dump\n";
    const BatchLesson batch = batch_lesson(path, c.student);
    ASSERT_EQ(batch.status, c.failed == 0 ? 0 : 1);
    ASSERT_EQ(batch.failures.size(), static_cast<std::size_t>(c.failed));

    fly_lesson(path, c.student);
    EXPECT_EQ(lesson()->report().checks.size(), static_cast<std::size_t>(c.checks));
    EXPECT_EQ(lesson()->report().failures(), c.failed);
    const QString result =
        c.failed == 0 ? QStringLiteral("all %1 checks passed").arg(c.checks)
                      : QStringLiteral("%1 of %2 checks failed").arg(c.failed).arg(c.checks);
    EXPECT_EQ(status().message_text(), QStringLiteral("Lesson %1: %2").arg(c.lesson, result));
    EXPECT_TRUE(pane().lines().contains(QStringLiteral("Result of %1: %2").arg(c.lesson, result)))
        << pane().lines().join('\n').toStdString();

    // Each check listed, the failed ones in the batch tool's words.
    QStringList failed;
    for (const std::string& f : batch.failures) failed << QStringLiteral("✗ ") + f.c_str();
    EXPECT_EQ(pane_lines("✗ "), failed);
    EXPECT_EQ(pane_lines("✓ ").size(), c.checks - c.failed);

    // The same flight.
    const std::vector<std::string> state = dump_of(*sim);
    ASSERT_GE(batch.output.size(), state.size());
    EXPECT_EQ(std::vector<std::string>(batch.output.end() - static_cast<long>(state.size()),
                                       batch.output.end()),
              state);
    // The lesson's end shows its debrief in a window of its own: the checks as graded.
    DebriefWindow* debrief = controls->debrief_window();
    ASSERT_NE(debrief, nullptr);
    EXPECT_TRUE(debrief->isVisible());
    EXPECT_TRUE(station->isActiveWindow()) << "the keys stay with the station";
    ASSERT_EQ(debrief->flight().checks.size(), static_cast<std::size_t>(c.checks));
    EXPECT_EQ(std::count_if(debrief->flight().checks.begin(), debrief->flight().checks.end(),
                            [](const DebriefCheck& k) { return !k.passed; }),
              c.failed);
    EXPECT_EQ(debrief->flight().samples.size(), lesson()->debrief().samples.size());
    if (std::string(c.lesson) != "approach.fds") continue;
    EXPECT_TRUE(
        debrief->grab().save(QStringLiteral(FD_BUILD_DIR "/lesson-debrief-%1.png").arg(c.student)));

    EXPECT_TRUE(pane().lines().contains("✓ line 22: stan_auto_reg_ILS_wysokosci == \"A\""))
        << pane().lines().join('\n').toStdString();
    // The batch tool's `score` says the same score in plain words, rounded.
    for (const ScoreItem& item : score_items()) {
      const PlainLabel* words = state_label(item.name);
      const Value v = item.read(sim->score);
      const std::string shown =
          std::holds_alternative<double>(v) ? amount_words(std::get<double>(v), words->unit)
          : std::holds_alternative<bool>(v) ? (std::get<bool>(v) ? "yes" : "no")
                                            : std::get<std::string>(v);
      const std::string line = std::string(words->label) + ": " + shown;
      EXPECT_NE(std::find(batch.output.begin(), batch.output.end(), line), batch.output.end())
          << line;
    }
    EXPECT_TRUE(pane().lines().contains(QStringLiteral("    touchdown verdict: ") +
                                        QString::fromStdString(std::string(sim->score.verdict()))));
    EXPECT_TRUE(pane().lines().contains(QStringLiteral("    RMS distance from the glide path: %1 m")
                                            .arg(sim->score.glide_path_rms_m(), 0, 'f', 1)));

    // The result and the whole score in sight at the end, without scrolling.
    QApplication::processEvents();
    const QRect room = pane().viewport()->rect();
    for (const QString& start : {QStringLiteral("Result of "), QStringLiteral("Approach score"),
                                 QStringLiteral("    touchdown verdict: ")}) {
      const QList<QListWidgetItem*> found = pane().findItems(start, Qt::MatchStartsWith);
      ASSERT_EQ(found.size(), 1) << start.toStdString();
      EXPECT_TRUE(room.contains(pane().visualItemRect(found[0]))) << start.toStdString();
    }

    // What the lesson said, and outside the panel: the panel keeps its own size.
    EXPECT_TRUE(pane().lines().contains("Beam active: engage the approach now."));
    EXPECT_DOUBLE_EQ(view().scale(), 1.0);
    EXPECT_EQ(view().size(), view().size_at(1));
    EXPECT_GE(pane().mapTo(station.get(), QPoint(0, 0)).y(),
              view().mapTo(station.get(), QPoint(0, view().height())).y());
    const QString shot = QStringLiteral(FD_BUILD_DIR "/lesson-%1.png").arg(c.student);
    EXPECT_TRUE(station->grab().save(shot)) << shot.toStdString();
  }
}

// Each lesson flown in the window with the mouse while the session is recorded, then more
// inputs after its end: the recording, replayed in the batch tool, ends in the window's state
// and saves the same flight to the byte; given to the batch tool as the student of the lesson,
// it is graded as the window graded it.
TEST_F(LessonInWindow, ALessonRecordedInTheWindowReplaysAndIsGradedAgainTheSame) {
  const char* const cases[][2] = {
      {"heading.fds", "heading-good.fds"},   {"heading.fds", "heading-poor.fds"},
      {"climb.fds", "climb-good.fds"},       {"climb.fds", "climb-poor.fds"},
      {"approach.fds", "approach-good.fds"}, {"approach.fds", "approach-poor.fds"},
  };
  for (const auto& [lesson_name, student] : cases) {
    SCOPED_TRACE(student);
    QTemporaryDir dir;
    const std::string path = dir.filePath(lesson_name).toStdString();
    std::ofstream(path) << testing::read_file(kLessons + lesson_name);
    const QString recording = dir.filePath("session.fds");
    ASSERT_TRUE(controls->start_recording(recording));
    wall(300);  // the clock runs a little before the lesson begins
    fly_lesson(path, student);
    // The person goes on flying after the lesson.
    click(panel().okno(ctl::kSpeedLetter));
    wall(1700);
    move_bar(ctl::kCourseBar, 120);
    wall(900);
    const std::string window_flight = dir.filePath("window.flight").toStdString();
    ASSERT_EQ(save_flight(*sim, window_flight), "");
    const std::vector<std::string> window_dump = dump_of(*sim);
    controls->stop_recording();
    const std::string text = testing::read_file(recording.toStdString());
    // The lesson's own lines are in it, each marked as the lesson's.
    EXPECT_NE(text.find("\n# by " + path + ":4\nrestart 4\n"), std::string::npos) << text;

    const std::string replay_flight = dir.filePath("replay.flight").toStdString();
    const std::string replay = dir.filePath("replay.fds").toStdString();
    std::ofstream(replay) << text << "save \"" << replay_flight << "\"\ndump\n";
    QProcess batch;
    batch.start(FD_BATCH_EXE, {QString::fromStdString(replay)});
    ASSERT_TRUE(batch.waitForFinished(120000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString() << text;
    EXPECT_EQ(testing::lines_of(batch.readAllStandardOutput().toStdString()), window_dump);
    const std::string saved = testing::read_file(window_flight);
    EXPECT_FALSE(saved.empty());
    EXPECT_TRUE(saved == testing::read_file(replay_flight)) << "the saved flights differ";

    // Graded again: the same failed checks, in the same words, and the same outcome.
    QProcess grading;
    grading.start(FD_BATCH_EXE, {"--student", recording, QString::fromStdString(path)});
    ASSERT_TRUE(grading.waitForFinished(120000));
    const auto failures = lesson()->report().failures();
    EXPECT_EQ(grading.exitCode(), failures == 0 ? 0 : 1);
    QStringList graded;
    const std::string prefix = "flightdeck-batch: " + path + ":";
    for (const std::string& line : testing::lines_of(grading.readAllStandardError().toStdString()))
      if (line.starts_with(prefix))
        graded << QStringLiteral("✗ line ") + line.substr(prefix.size()).c_str();
    EXPECT_EQ(graded, pane_lines("✗ "));
    EXPECT_EQ(graded.size(), static_cast<qsizetype>(failures));
  }
}

// The menu's entry asks for a lesson and plays it: the pane opens under the status line with the
// lesson's first words, the status line says a lesson plays, and an input of the user at the
// panel leaves it playing.
TEST_F(LessonInWindow, TheMenuEntryPlaysALessonThatTheUsersInputsDoNotEnd) {
  controls->ask_lesson_path = [] { return QString::fromStdString(kLessons + "heading.fds"); };
  const QList<QAction*> items = controls->menu()->actions();
  const auto entry =
      std::find_if(items.begin(), items.end(), [](QAction* a) { return a->text() == "Lesson…"; });
  ASSERT_NE(entry, items.end());
  EXPECT_TRUE(pane().isHidden());
  const QSize before = station->size();
  (*entry)->trigger();
  ASSERT_TRUE(playing());
  EXPECT_FALSE(pane().isHidden());
  EXPECT_GT(station->size().height(), before.height());
  EXPECT_DOUBLE_EQ(view().scale(), 1.0);
  EXPECT_EQ(pane().lines().first(), "Lesson heading.fds");
  EXPECT_TRUE(
      pane().lines().contains("Turn left onto heading 090, banking no more than 15 degrees."));
  EXPECT_TRUE(status().playing_text().startsWith("LESSON heading.fds: line "))
      << status().playing_text().toStdString();
  // The pane is drawn on the status line's ground: one station under the panel. Both corners
  // are clear of any text and part.
  const QImage shot = station->grab().toImage();
  const QPoint line_corner = status().mapTo(station.get(), QPoint(0, 0));
  const QPoint pane_corner =
      pane().mapTo(station.get(), QPoint(pane().width() - 2, pane().height() - 2));
  EXPECT_EQ(shot.pixelColor(pane_corner), shot.pixelColor(line_corner));
  EXPECT_TRUE(shot.save(QStringLiteral(FD_BUILD_DIR "/lesson-pane-under-status-line.png")));

  fly_to(4000);
  move_bar(ctl::kBankLimiterBar, 15);
  click(panel().okno(ctl::kCourseLetter));
  fly_to(6000);
  EXPECT_TRUE(playing());
  EXPECT_TRUE(pane().lines().contains("Bank limit at 15."));
}

// Hears every input that reaches the simulation.
struct HeardInputs final : InputObserver {
  std::vector<OperatorInput::Kind> kinds;
  void operator_input(const Sim&, const OperatorInput& input, std::int64_t) override {
    kinds.push_back(input.kind);
  }
};

// The inputs of a played script's own `when … do` lines are the script's: they leave the play
// going, as its other lines do; an input of the operator still ends it.
TEST_F(LessonInWindow, AWhenLinesInputDoesNotEndAPlay) {
  using Kind = OperatorInput::Kind;
  struct Case {
    const char* script;
    Kind acted;             // what its `when` line does
    bool operator_scrolls;  // at 2000 ms, with the mouse
    ScriptPlayer::End end;
  };
  const Case cases[] = {
      {"when time >= 1000 do scroll VScroll1 90\nrun 3000\n", Kind::scroll, false,
       ScriptPlayer::End::finished},
      {"when time >= 1000 do click Okno_wyswietlania 17\nrun 3000\n", Kind::click_display_window,
       false, ScriptPlayer::End::finished},
      {"whenever time >= 1000 do press Etykietka 5\nrun 3000\n", Kind::press_caption_label, false,
       ScriptPlayer::End::finished},
      {"when time >= 1000 do scroll VScroll1 90\nrun 3000\n", Kind::scroll, true,
       ScriptPlayer::End::taken_over},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    controls->restart();
    QTemporaryDir dir;
    const std::string path = dir.filePath("play.fds").toStdString();
    std::ofstream(path) << c.script;
    std::ostringstream out, err;
    ScriptPlayer player(*sim, panel(), *clock, out, err);
    std::optional<ScriptPlayer::End> end;
    const Subscription ending =
        player.finished.subscribe([&end](ScriptPlayer::End how) { end = how; });
    ASSERT_TRUE(player.load(path));
    HeardInputs heard;
    sim->add_observer(&heard);
    player.start();
    const std::int64_t start = sim->p.timers.now();
    for (int n = 0; n < 100 && player.playing(); ++n) {
      if (c.operator_scrolls && sim->p.timers.now() == start + 2000)
        click_at(bar_part(panel().vscroll(ctl::kCourseBar), QStyle::SC_ScrollBarAddLine));
      wall(500);
      QApplication::processEvents();
    }
    sim->remove_observer(&heard);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, c.end) << err.str();
    // The `when` line acted, at its instant, and the play went on past it.
    EXPECT_EQ(std::count(heard.kinds.begin(), heard.kinds.end(), c.acted),
              c.operator_scrolls ? 2 : 1);
    EXPECT_GE(sim->p.timers.now(), start + 2000);
  }
}

// `show heading_bar` frames the heading's bar on the panel until the next `say`; the lesson's end
// takes any frame away.
TEST_F(LessonInWindow, ShowFramesTheControlUntilTheNextSay) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("show.fds").toStdString();
  std::ofstream(path) << "say \"Turn with the heading's bar.\"\nshow heading_bar\nrun 2000\n"
                         "say \"Now wait.\"\nrun 2000\nshow flaps_40_button\nrun 2000\n"
                         "expect time >= 0\n";
  ASSERT_TRUE(controls->lesson_file(path)) << reports.join('\n').toStdString();
  const Placement bar = sim->p.vscroll.at(ctl::kCourseBar).place();
  const QRect bar_px(bar.left / kTwipsPerPixel, bar.top / kTwipsPerPixel,
                     bar.width / kTwipsPerPixel, bar.height / kTwipsPerPixel);
  fly_to(1000);
  ASSERT_TRUE(view().pointer().has_value());
  EXPECT_EQ(*view().pointer(), bar_px);
  QApplication::processEvents();
  const QImage framed = view().grab().toImage();
  // The frame is drawn: the orange of its line just outside the bar's left edge.
  const QColor line =
      framed.pixelColor(view().from_panel(QPointF(bar_px.left() - 4, bar_px.center().y())));
  EXPECT_GT(line.red(), 200);
  EXPECT_TRUE(line.green() > 80 && line.green() < 160) << line.green();
  EXPECT_LT(line.blue(), 60);
  EXPECT_TRUE(view().grab().save(QStringLiteral(FD_BUILD_DIR "/lesson-show.png")));
  fly_to(3000);
  EXPECT_FALSE(view().pointer().has_value());
  fly_to(5000);
  EXPECT_TRUE(view().pointer().has_value());
  fly_to(Scheduler::kEndOfTime);
  ASSERT_FALSE(playing());
  EXPECT_FALSE(view().pointer().has_value());
}

// A lesson of thousands of failed checks, and a line failing at every event: at its end the pane
// lists the checks the batch tool would report and a count for each line of the others, in one
// batch, with the result in sight at the top.
TEST_F(LessonInWindow, ThousandsOfFailedChecksAreListedBoundedWithTheResultInSight) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("many.fds").toStdString();
  constexpr int kExpects = 3000;
  std::ofstream text(path);
  text << "whenever Ti_regulatora_predkosci == 15 do scroll VScroll4 99999\n"
          "whenever Ti_regulatora_predkosci == 15 do set Ti_regulatora_predkosci 16\n"
          "run 10000\n";
  for (int i = 0; i < kExpects; ++i) text << "expect wysokosc < 0\n";
  text.close();
  ASSERT_TRUE(controls->lesson_file(path)) << reports.join('\n').toStdString();
  fly_to(Scheduler::kEndOfTime);
  ASSERT_FALSE(playing());
  QApplication::processEvents();

  const LessonReport& report = lesson()->report();
  const std::int64_t failed = 10'000 / 250 + kExpects;
  EXPECT_EQ(report.failures(), failed);
  EXPECT_EQ(report.checks.size(), LessonReport::kMaxKept);
  const QStringList lines = pane().lines();
  EXPECT_LE(lines.size(), LessonPane::kMaxLines);
  EXPECT_TRUE(
      lines.contains(QStringLiteral("Result of many.fds: %1 of %1 checks failed").arg(failed)));
  EXPECT_TRUE(lines.contains(QStringLiteral("✗ line 1: %1 more failed checks not shown")
                                 .arg(10'000 / 250 - LessonReport::kKeptPerLine)))
      << lines.mid(0, 20).join('\n').toStdString();
  const QListWidgetItem* top = pane().itemAt(QPoint(2, 2));
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->text().startsWith("Result of many.fds")) << top->text().toStdString();
  const QString shot = QStringLiteral(FD_BUILD_DIR "/lesson-many-failures.png");
  EXPECT_TRUE(station->grab().save(shot)) << shot.toStdString();
}

// The student turns at once with the bank limit left at 30, is graded for it, then presses
// Backspace: the lesson goes back with the flight to its start, the failed check undone, and
// flown well from there it passes, ending in the flight the good student flies.
TEST_F(LessonInWindow, ARewindMidLessonThenFlyingItWellPassesIt) {
  const std::string lesson_path = kLessons + "heading.fds";
  ASSERT_TRUE(controls->lesson_file(lesson_path)) << reports.join('\n').toStdString();
  fly_to(3000);
  move_bar(1, 90);
  fly_to(12000);
  ASSERT_TRUE(playing());
  ASSERT_EQ(lesson()->report().failures(), 1) << "the bank limit was left at 30";
  const qsizetype said_before = pane_lines("").size();

  key(Qt::Key_Backspace);  // the latest mark at least 10 s back: the lesson's start
  ASSERT_EQ(sim->p.timers.now(), 0);
  ASSERT_TRUE(clock->paused());
  QApplication::processEvents();
  EXPECT_EQ(lesson()->report().total(), 0) << "the check graded after the mark is undone";
  EXPECT_GT(pane_lines("").size(), said_before) << "the lesson says its first words again";
  key(Qt::Key_Space);

  // The good student's inputs, at the flight's times.
  fly_to(4000);
  move_bar(2, 15);
  fly_to(7000);
  move_bar(1, 90);
  fly_to(Scheduler::kEndOfTime);
  ASSERT_FALSE(playing());
  EXPECT_TRUE(lesson()->report().passed());
  EXPECT_TRUE(pane_lines(QStringLiteral("✗")).isEmpty()) << pane().lines().join('\n').toStdString();
  const BatchLesson batch = batch_lesson(lesson_path, "heading-good.fds");
  ASSERT_EQ(batch.status, 0);
  EXPECT_EQ(lesson()->report().total(), 7);
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
