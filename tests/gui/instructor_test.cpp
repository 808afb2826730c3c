#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <sstream>

#include "app/instructor_controls.h"
#include "station_fixture.h"
#include "tests/support/saved_flights.h"

namespace fd {
namespace {

using testing::flight_text;

// The station with the instructor's controls, on a wall clock the test moves.
class InstructorTest : public testing::InstructorStationTest {
 protected:
  QAction* action(const QString& text) const {
    for (QAction* a : station->actions())
      if (a->text() == text) return a;
    return nullptr;
  }

  QTemporaryDir dir;
};

TEST_F(InstructorTest, KeysPauseStepAndChangeSpeedAndTheTitleSaysSo) {
  EXPECT_EQ(station->windowTitle(), "flightdeck — preset 4 — ×1");
  key(Qt::Key_Plus);
  key(Qt::Key_Plus);
  key(Qt::Key_Plus);
  EXPECT_EQ(clock->speed(), 8);
  EXPECT_EQ(station->windowTitle(), "flightdeck — preset 4 — ×8");
  wall(125);
  EXPECT_EQ(sim->p.timers.now(), 1000);
  key(Qt::Key_Minus);
  EXPECT_EQ(station->windowTitle(), "flightdeck — preset 4 — ×4");

  key(Qt::Key_Space);
  EXPECT_TRUE(clock->paused());
  EXPECT_EQ(station->windowTitle(), "flightdeck — preset 4 — ×4, paused");
  wall(10'000);
  EXPECT_EQ(sim->p.timers.now(), 1000);
  key(Qt::Key_Period);  // Timer8 polls the joystick every 100 ms: the next event
  EXPECT_EQ(sim->p.timers.now(), 1100);
  key(Qt::Key_Space);
  EXPECT_FALSE(clock->paused());
  wall(100);  // x4
  EXPECT_EQ(sim->p.timers.now(), 1500);
}

TEST_F(InstructorTest, FunctionKeysRestartWithAPresetAndCtrlRAsAtLaunch) {
  wall(3000);
  key(Qt::Key_F3);
  EXPECT_EQ(sim->p.timers.now(), 0);
  EXPECT_EQ(sim->p.vscroll[ctl::kSpeedBar].value(), 350);
  EXPECT_EQ(sim->s.zapas_paliwa, 5000);
  EXPECT_EQ(station->windowTitle(), "flightdeck — preset 2 — ×1");
  EXPECT_EQ(panel().vscroll(ctl::kAltitudeBar)->model_value(), 9000)
      << "the window shows the restarted flight";
  key(Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(sim->s.wysokosc, 1000);
  EXPECT_EQ(station->windowTitle(), "flightdeck — preset 4 — ×1");
}

// Saved from the window and opened there again, the flight goes on as if never interrupted:
// saved while running, or while paused after single steps have left the clock between two
// main ticks (opened into a paused window and resumed).
struct WindowSplit {
  const char* name;
  bool paused;
};

class WindowSplitRun : public InstructorTest, public ::testing::WithParamInterface<WindowSplit> {
 protected:
  // While paused the wall clock moves on and the flight does not.
  void wait_paused(std::int64_t ms) {
    const std::int64_t before = sim->p.timers.now();
    wall(ms);
    EXPECT_EQ(sim->p.timers.now(), before) << "time moved while paused";
  }
};

TEST_P(WindowSplitRun, SavedAndOpenedFromTheWindowFliesOnAsStraightThrough) {
  const bool paused = GetParam().paused;
  next_path = dir.filePath("beam.flight");
  sim->s.kurs_wartosc_zadana = 300;
  wall(7000);
  if (paused) {
    key(Qt::Key_Space);
    wait_paused(4000);
    for (int n = 0; n < 3; ++n) key(Qt::Key_Period);
    EXPECT_NE(sim->p.timers.now() % 500, 0) << "the steps should leave the clock between ticks";
  }
  const std::int64_t split = sim->p.timers.now();
  key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
  if (paused) {
    wait_paused(2000);
    key(Qt::Key_Space);
  }
  wall(5000);
  const std::string straight = flight_text(*sim);

  key(Qt::Key_F10);  // somewhere else entirely
  wall(2000);
  if (paused) key(Qt::Key_Space);
  key(Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
  EXPECT_EQ(sim->p.timers.now(), split);
  EXPECT_EQ(station->windowTitle(),
            paused ? "flightdeck — beam.flight — ×1, paused" : "flightdeck — beam.flight — ×1");
  if (paused) {
    wait_paused(3000);
    key(Qt::Key_Space);
  }
  wall(5000);
  // The map and profile drawings too: the file keeps every picture's pixels.
  EXPECT_EQ(flight_text(*sim), straight);
  EXPECT_NE(straight.find("Picture1.image=rows"), std::string::npos);
}

// GoogleTest's macro declares locals of its own (`info`, `t`) around the cases and names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
INSTANTIATE_TEST_SUITE_P(Moments, WindowSplitRun,
                         ::testing::Values(WindowSplit{"Running", false},
                                           WindowSplit{"WhilePaused", true}),
                         [](const auto& info) { return std::string(info.param.name); });
#pragma GCC diagnostic pop

TEST_F(InstructorTest, ARefusedFileIsReportedAndTheFlightGoesOn) {
  next_path = dir.filePath("nothing.flight");
  wall(1500);
  const std::string before = flight_text(*sim);
  EXPECT_FALSE(controls->open());
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].startsWith(next_path + ": cannot open")) << reports[0].toStdString();
  EXPECT_EQ(flight_text(*sim), before);
}

// The menu opens from the panel's background, the room around the panel, the status line, its
// button and the Menu key; a control under the pointer keeps its right button.
TEST_F(InstructorTest, TheMenuOpensWhereNoControlIsAndNeverForAControl) {
  size_view(QSize(1200, 533));  // room beside the panel
  const QPoint panel_background = at_panel(QPointF(3, 3));
  ASSERT_EQ(panel().childAt(QPoint(3, 3)), nullptr);
  struct Case {
    const char* where;
    std::function<void()> act;
    bool opens;
  };
  const Case cases[] = {
      {"a mode letter",
       [&] {
         QTest::mouseClick(handle(), Qt::RightButton, {}, centre_of(panel().okno(ctl::kIlsLetter)));
       },
       false},
      {"a bar",
       [&] { QTest::mouseClick(handle(), Qt::RightButton, {}, centre_of(panel().vscroll(1))); },
       false},
      {"the panel's background",
       [&] { QTest::mouseClick(handle(), Qt::RightButton, {}, panel_background); }, true},
      {"beside the panel",
       [&] {
         QTest::mouseClick(handle(), Qt::RightButton, {},
                           view().mapTo(station.get(), QPoint(5, 200)));
       },
       true},
      {"the status line",
       [&] {
         QTest::mouseClick(handle(), Qt::RightButton, {},
                           status().mapTo(station.get(), QPoint(status().width() / 2, 5)));
       },
       true},
      {"the Menu button", [&] { status().menu_button()->click(); }, true},
      {"the Menu key", [&] { key(Qt::Key_Menu); }, true},
      {"Shift+F10", [&] { key(Qt::Key_F10, Qt::ShiftModifier); }, true},
  };
  for (const Case& c : cases) {
    controls->menu()->hide();
    c.act();
    EXPECT_EQ(controls->menu()->isVisible(), c.opens) << c.where;
  }
  QStringList entries;
  for (QAction* a : controls->menu()->actions()) entries << a->text();
  EXPECT_EQ(entries.join("|"),
            "Pause|Step|Faster|Slower|Speed||Restart|Presets|Clear maps|Rewind||"
            "Open flight…|Save flight…|Record…|Trace…|Lesson…|Debrief…||Map and profile|Loops||"
            "Conditions…|"
            "Fail||Quit");
  // Every entry with a key shows it beside its name.
  for (QAction* a : controls->menu()->actions()) {
    if (!a->shortcut().isEmpty()) {
      EXPECT_TRUE(a->isShortcutVisibleInContextMenu()) << a->text().toStdString();
    }
  }
  controls->menu()->grab().save(QStringLiteral(FD_BUILD_DIR "/instructor-menu.png"));
  controls->menu()->hide();
}

// The Speed submenu ticks the speed the clock runs at, however it was chosen.
TEST_F(InstructorTest, TheSpeedMenuTicksTheCurrentSpeed) {
  QMenu* speeds = nullptr;
  for (QAction* a : controls->menu()->actions())
    if (a->text() == "Speed") speeds = a->menu();
  ASSERT_NE(speeds, nullptr);
  const auto ticked = [speeds] {
    QStringList on;
    for (QAction* a : speeds->actions())
      if (a->isChecked()) on << a->text();
    return on.join("|").toStdString();
  };
  EXPECT_EQ(ticked(), "×1");
  key(Qt::Key_Plus);
  key(Qt::Key_Plus);
  EXPECT_EQ(ticked(), "×4");
  speeds->actions().back()->trigger();
  EXPECT_EQ(clock->speed(), WallClock::kFastest);
  EXPECT_EQ(ticked(), "as fast as possible");
  key(Qt::Key_Minus);
  EXPECT_EQ(ticked(), "×16");
}

// Ctrl+Q closes the station, which ends the program.
TEST_F(InstructorTest, CtrlQClosesTheStation) {
  bool closed = false;
  const Subscription closing = station->closed.subscribe([&closed] { closed = true; });
  key(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(station->isVisible());
}

TEST_F(InstructorTest, TheMenuNamesThePresetsAndClearsTheMaps) {
  QMenu* presets = nullptr;
  for (QAction* a : controls->menu()->actions())
    if (a->text() == "Presets") presets = a->menu();
  ASSERT_NE(presets, nullptr);
  ASSERT_EQ(presets->actions().size(), 10);
  EXPECT_EQ(presets->actions()[9]->text(), "9: 1 km 800 km/h 5 t fuel");
  wall(20'000);
  const Rgb blank = sim->p.surface(ctl::kMap).pixel(0, 0);
  const std::string with_track = flight_text(*sim);
  action("Clear maps")->trigger();
  EXPECT_NE(flight_text(*sim), with_track);
  EXPECT_EQ(sim->p.surface(ctl::kMap).pixel(0, 0), blank);
  presets->actions()[0]->trigger();
  EXPECT_EQ(station->windowTitle(), "flightdeck — preset 0 — ×1");
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
