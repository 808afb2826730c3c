#include <QMenu>
#include <QTemporaryDir>
#include <sstream>

#include "app/instructor_controls.h"
#include "deck/flight_file.h"
#include "deck/flight_format.h"
#include "panel_fixture.h"

namespace fd {
namespace {

std::string flight_text(const Sim& sim) {
  std::ostringstream out;
  write_flight(out, capture_flight(sim));
  return out.str();
}

// The panel with the instructor's controls, on a wall clock the test moves.
class InstructorTest : public testing::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    clock = std::make_unique<WallClock>(*sim, [this] { return wall_ms; });
    clock->after_events = [this] { window->sync(); };
    controls = std::make_unique<InstructorControls>(*window, *sim, *clock);
    controls->report = [this](const QString& m) { reports << m; };
    controls->ask_path = [this](bool) { return next_path; };
    clock->start();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  void TearDown() override {
    controls.reset();
    clock.reset();
    PanelTest::TearDown();
  }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(window.get(), static_cast<Qt::Key>(k), m);
  }
  void wall(std::int64_t ms) {
    wall_ms += ms;
    clock->wake();
  }
  QAction* action(const QString& text) const {
    for (QAction* a : window->actions())
      if (a->text() == text) return a;
    return nullptr;
  }

  std::int64_t wall_ms = 0;
  std::unique_ptr<WallClock> clock;
  std::unique_ptr<InstructorControls> controls;
  QStringList reports;
  QString next_path;
  QTemporaryDir dir;
};

TEST_F(InstructorTest, KeysPauseStepAndChangeSpeedAndTheTitleSaysSo) {
  EXPECT_EQ(window->windowTitle(), "flightdeck — preset 4 — ×1");
  key(Qt::Key_Plus);
  key(Qt::Key_Plus);
  key(Qt::Key_Plus);
  EXPECT_EQ(clock->speed(), 8);
  EXPECT_EQ(window->windowTitle(), "flightdeck — preset 4 — ×8");
  wall(125);
  EXPECT_EQ(sim->p.timers.now(), 1000);
  key(Qt::Key_Minus);
  EXPECT_EQ(window->windowTitle(), "flightdeck — preset 4 — ×4");

  key(Qt::Key_Space);
  EXPECT_TRUE(clock->paused());
  EXPECT_EQ(window->windowTitle(), "flightdeck — preset 4 — paused");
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
  EXPECT_EQ(window->windowTitle(), "flightdeck — preset 2 — ×1");
  EXPECT_EQ(window->vscroll(ctl::kAltitudeBar)->model_value(), 9000)
      << "the window shows the restarted flight";
  key(Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(sim->s.wysokosc, 1000);
  EXPECT_EQ(window->windowTitle(), "flightdeck — preset 4 — ×1");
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
  EXPECT_EQ(window->windowTitle(),
            paused ? "flightdeck — beam.flight — paused" : "flightdeck — beam.flight — ×1");
  if (paused) {
    wait_paused(3000);
    key(Qt::Key_Space);
  }
  wall(5000);
  // The map and profile drawings too: the file keeps every picture's pixels.
  EXPECT_EQ(flight_text(*sim), straight);
  EXPECT_NE(straight.find("Picture1.image=rows"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Moments, WindowSplitRun,
                         ::testing::Values(WindowSplit{"Running", false},
                                           WindowSplit{"WhilePaused", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstructorTest, ARefusedFileIsReportedAndTheFlightGoesOn) {
  next_path = dir.filePath("nothing.flight");
  wall(1500);
  const std::string before = flight_text(*sim);
  EXPECT_FALSE(controls->open());
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].startsWith(next_path + ": cannot open")) << reports[0].toStdString();
  EXPECT_EQ(flight_text(*sim), before);
}

TEST_F(InstructorTest, TheBackgroundsRightButtonOpensTheMenuAndNotAControls) {
  enlarge();
  const QPoint label = centre_of(window->okno(ctl::kIlsLetter));
  QContextMenuEvent on_label(QContextMenuEvent::Mouse, label, window->mapToGlobal(label));
  QApplication::sendEvent(window->childAt(label), &on_label);
  EXPECT_FALSE(controls->menu()->isVisible());

  const QPoint background(3, 3);
  ASSERT_EQ(window->childAt(background), nullptr);
  QContextMenuEvent on_background(QContextMenuEvent::Mouse, background,
                                  window->mapToGlobal(background));
  QApplication::sendEvent(window.get(), &on_background);
  ASSERT_TRUE(controls->menu()->isVisible());

  QStringList entries;
  for (QAction* a : controls->menu()->actions()) entries << a->text();
  EXPECT_EQ(entries.join("|"),
            "Pause|Step|Faster|Slower|Speed||Restart|Presets|Clear maps||"
            "Open flight…|Save flight…|Record…|Trace…|Loops");
  const QString shot = QStringLiteral(FD_BUILD_DIR "/instructor-menu.png");
  window->grab().save(QStringLiteral(FD_BUILD_DIR "/instructor-window.png"));
  controls->menu()->grab().save(shot);
  controls->menu()->hide();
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
  EXPECT_EQ(window->windowTitle(), "flightdeck — preset 0 — ×1");
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
