#include "view/debrief_window.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/instructor_controls.h"
#include "deck/inputs.h"
#include "panel/model/controls.h"
#include "station_fixture.h"
#include "view/debrief_picture.h"

namespace fd {
namespace {

// The instructor's Debrief…: the flight so far in a window of its own, which saves it.
class DebriefWindowTest : public testing::InstructorStationTest {
 protected:
  DebriefWindow* shown() const { return controls->debrief_window(); }
  // A window closed with WA_DeleteOnClose goes at the event loop's next turn.
  static void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  // The flight runs `ms` on, the wall clock moving half a second at a time as the window sees it.
  void fly(std::int64_t ms) {
    const std::int64_t until = sim->p.timers.now() + ms;
    for (int n = 0; n < 100000 && sim->p.timers.now() < until; ++n) {
      wall(std::min<std::int64_t>(until - sim->p.timers.now(), 500));
      QCoreApplication::processEvents();
    }
    ASSERT_EQ(sim->p.timers.now(), until);
  }
  QAction* menu_entry(const QString& text) const {
    for (QAction* a : controls->menu()->actions())
      if (a->text() == text) return a;
    return nullptr;
  }

  QTemporaryDir dir;
};

TEST_F(DebriefWindowTest, CtrlDShowsTheFlightSoFarAndSaveWritesItAsTheNameEnds) {
  operator_scroll(*sim, ctl::kAltitudeBar, 1500);  // a climb, for a profile with a shape
  fly(60'000);
  ASSERT_EQ(shown(), nullptr);
  key(Qt::Key_D, Qt::ControlModifier);
  DebriefWindow* window = shown();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const DebriefData& flight = window->flight();
  // Sampled every half second since the flight began, the last at the clock's present.
  ASSERT_EQ(flight.samples.size(), static_cast<std::size_t>(sim->p.timers.now() / 500));
  EXPECT_DOUBLE_EQ(flight.samples.back().time_s, static_cast<double>(sim->p.timers.now()) / 1000);
  EXPECT_DOUBLE_EQ(flight.samples.back().altitude_m, sim->s.wysokosc);
  EXPECT_GT(flight.samples.back().altitude_m, flight.samples.front().altitude_m);
  EXPECT_TRUE(flight.checks.empty()) << "no lesson, nothing graded";
  const QImage shot = window->grab().toImage();
  EXPECT_TRUE(shot.save(QStringLiteral(FD_BUILD_DIR "/debrief-window.png")));
  EXPECT_GE(shot.width(), kDebriefWidth);

  // Save… asks for a name, as the instructor's other files are asked for, and writes it.
  struct Case {
    const char* name;
    bool written;
  };
  const Case cases[] = {{"flight.png", true}, {"flight.svg", true}, {"no/such/folder.png", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    const QString path = dir.filePath(c.name);
    controls->ask_debrief_path = [&] { return path; };
    QTest::mouseClick(window->save_button(), Qt::LeftButton);
    EXPECT_EQ(QFile::exists(path), c.written);
    EXPECT_EQ(reports.isEmpty(), c.written) << reports.join('\n').toStdString();
  }
  EXPECT_EQ(QImage(dir.filePath("flight.png")).size(), QSize(kDebriefWidth, kDebriefHeight));
  QFile svg(dir.filePath("flight.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));
  // A cancelled dialog writes nothing and says nothing.
  controls->ask_debrief_path = [] { return QString(); };
  reports.clear();
  EXPECT_FALSE(window->save());
  EXPECT_TRUE(reports.isEmpty());
  EXPECT_TRUE(window->save(dir.filePath("direct.png").toStdString()));
  EXPECT_EQ(QImage(dir.filePath("direct.png")).size(), QSize(kDebriefWidth, kDebriefHeight));
}

TEST_F(DebriefWindowTest, TheMenuShowsItAgainAfterCloseAndARewindTakesBackWhatItUndid) {
  fly(30'000);
  key(Qt::Key_D, Qt::ControlModifier);
  ASSERT_NE(shown(), nullptr);
  // Closed with its own button, it goes, and nothing is left holding it.
  QPushButton* close = shown()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  settle();
  EXPECT_EQ(shown(), nullptr);
  station->activateWindow();  // as the window system gives the keys back
  ASSERT_TRUE(QTest::qWaitForWindowActive(station.get()));

  key(Qt::Key_Backspace);  // back to the latest mark at least 10 s before now
  const std::int64_t mark = sim->p.timers.now();
  ASSERT_LE(mark, 20'000);
  // From the menu, with the mouse, as the status line's button opens it.
  status().menu_button()->click();
  QMenu* menu = controls->menu();
  ASSERT_TRUE(menu->isVisible());
  QAction* entry = menu_entry(QStringLiteral("Debrief…"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
  ASSERT_NE(shown(), nullptr);
  EXPECT_TRUE(shown()->isVisible());
  const DebriefData& flight = shown()->flight();
  ASSERT_FALSE(flight.samples.empty());
  EXPECT_LE(flight.samples.back().time_s * 1000, static_cast<double>(mark))
      << "the undone stretch is not shown";

  // Flown on, Ctrl+D again redraws the same window with the flight as it is now.
  DebriefWindow* first = shown();
  station->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(station.get()));
  key(Qt::Key_Space);
  fly(10'000);
  key(Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(shown(), first);
  EXPECT_DOUBLE_EQ(shown()->flight().samples.back().time_s,
                   static_cast<double>(sim->p.timers.now()) / 1000);
  // Left open, it goes with the station at the end of the test.
}

// An opened flight is another flight: the debrief begins with it.
TEST_F(DebriefWindowTest, AnOpenedFlightBeginsTheDebriefAnew) {
  fly(20'000);
  next_path = dir.filePath("at20.flight");
  ASSERT_TRUE(controls->save());
  controls->restart(2);
  fly(40'000);
  next_path = dir.filePath("at20.flight");
  ASSERT_TRUE(controls->open());
  fly(5'000);
  const DebriefWindow* window = controls->show_debrief();
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(window->flight().samples.empty());
  const std::vector<DebriefSample>& samples = window->flight().samples;
  EXPECT_GE(samples.front().time_s, 20.0) << "nothing of the flight before";
  EXPECT_DOUBLE_EQ(samples.back().time_s, static_cast<double>(sim->p.timers.now()) / 1000);
  EXPECT_EQ(static_cast<double>(samples.size()),
            (samples.back().time_s - samples.front().time_s) / 0.5 + 1);
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
