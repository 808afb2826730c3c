#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "deck/steps.h"
#include "flights/flight_file.h"
#include "panel/model/controls.h"
#include "station_fixture.h"
#include "view/look.h"
#include "view/loops_window.h"
#include "view/snapshot.h"

namespace fd {
namespace {

using testing::InstructorStationTest;
using testing::StationTest;

// The view's pixels over the panel's region.
QImage panel_pixels(PanelView& view) {
  const QRect region(view.from_panel(QPointF(0, 0)), view.size_at(view.scale()));
  return view.grab(region).toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of `image` are about `colour`.
int count_near(const QImage& image, QColor colour, int tolerance = 40) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
               std::abs(c.blue() - colour.blue()) <=
           tolerance;
    }
  return n;
}

// At its own size the station shows the panel exactly as the batch tool's snapshot draws it:
// the status line lies outside the panel's area and takes none of its pixels.
TEST_F(StationTest, AtItsOwnSizeThePanelShowsTheSnapshotsPixels) {
  sim->p.timers.advance(10000);
  panel().sync();
  QApplication::processEvents();
  EXPECT_EQ(view().size(), QSize(943, 533));
  EXPECT_EQ(view().scale(), 1.0);
  EXPECT_GT(station->status_line().mapTo(station.get(), QPoint(0, 0)).y(),
            view().geometry().bottom());
  QTemporaryDir dir;
  const std::string file = dir.filePath("panel.png").toStdString();
  ASSERT_EQ(snapshot_png(*sim, file), "");
  const QImage snapshot =
      QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
  const QImage shown = panel_pixels(view());
  ASSERT_EQ(shown.size(), snapshot.size());
  EXPECT_TRUE(shown == snapshot);
}

// Resized, the panel keeps its shape and fills what room it has; the window cannot be made
// smaller than half the panel.
TEST_F(StationTest, ThePanelScalesWithTheWindowKeepingItsShape) {
  struct Case {
    QSize view;
    PanelView::Region region;
    double scale;
  };
  const Case cases[] = {
      {{943, 533}, PanelView::Region::instruments, 1.0},
      {{1886, 1066}, PanelView::Region::instruments, 2.0},
      {{707, 400}, PanelView::Region::instruments, 707.0 / 943},
      {{1280, 980}, PanelView::Region::whole, 1280.0 / 1537},
      {{1280, 980}, PanelView::Region::instruments, 1280.0 / 943},
      {{950, 540}, PanelView::Region::instruments, 1.0},  // close to 1: drawn at 1
  };
  for (const Case& c : cases) {
    view().set_region(c.region);
    size_view(c.view);
    ASSERT_EQ(view().size(), c.view);
    EXPECT_NEAR(view().scale(), c.scale, 1e-9) << c.view.width() << "x" << c.view.height();
    // The panel's corners land inside the view, one of its sides on the view's edges.
    const QPoint top_left = view().from_panel(QPointF(0, 0));
    const QSize region = view().region_size();
    const QPoint bottom_right = view().from_panel(QPointF(region.width(), region.height()));
    EXPECT_GE(top_left.x(), 0);
    EXPECT_GE(top_left.y(), 0);
    EXPECT_LE(bottom_right.x(), c.view.width() + 1);
    EXPECT_LE(bottom_right.y(), c.view.height() + 1);
    EXPECT_TRUE(top_left.x() <= 1 || top_left.y() <= 1 || view().scale() == 1.0);
  }
  view().set_region(PanelView::Region::instruments);
  station->resize(100, 60);
  QApplication::processEvents();
  EXPECT_GE(view().width(), 943 / 2);
  EXPECT_GE(view().height(), 533 / 2);
  EXPECT_NEAR(view().scale(), PanelView::kMinScale, 0.01);
}

// Maximised, the station shows all it can, map and profile included; restored, it shows what
// it showed before.
TEST_F(StationTest, MaximisedItShowsTheWholePanel) {
  EXPECT_EQ(view().region(), PanelView::Region::instruments);
  station->showMaximized();
  QApplication::processEvents();
  EXPECT_EQ(view().region(), PanelView::Region::whole);
  EXPECT_EQ(view().region_size(), QSize(1537, 844));
  station->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(view().region(), PanelView::Region::instruments);
}

// Until the first main tick of a flight begun anew the displays hold their design captions;
// a sign covers them, and the simulation is left as it is.
TEST_F(InstructorStationTest, ASignCoversThePlaceholdersUntilTheFirstTick) {
  const auto covered_pixels = [this] {
    QApplication::processEvents();
    return panel_pixels(view());
  };
  EXPECT_EQ(view().cover(), QStringLiteral("Starting…"));
  EXPECT_EQ(sim->p.okno[ctl::kSpeedWindow].caption.str(), "Okno wyświetlania");
  // Under the sign the speed window's white placeholder cannot be read.
  const QRect speed_window = panel().okno(ctl::kSpeedWindow)->geometry();
  EXPECT_EQ(count_near(covered_pixels().copy(speed_window), Qt::white), 0);
  wall(499);
  EXPECT_EQ(view().cover(), QStringLiteral("Starting…"));
  wall(1);  // the first main tick
  EXPECT_TRUE(view().cover().isEmpty());
  EXPECT_GT(count_near(covered_pixels().copy(speed_window), Qt::white), 20);

  // A restart while paused: the sign says how to go on, and stays through the steps before
  // the first tick.
  key(Qt::Key_Space);
  key(Qt::Key_F3);
  EXPECT_EQ(view().cover(), QStringLiteral("Paused — Space to run, . to step"));
  for (const std::int64_t at : {100, 200, 250, 300, 400}) {
    key(Qt::Key_Period);
    ASSERT_EQ(sim->p.timers.now(), at);
    EXPECT_FALSE(view().cover().isEmpty()) << at;
  }
  key(Qt::Key_Period);  // 500: the first main tick
  EXPECT_EQ(sim->p.timers.now(), 500);
  EXPECT_TRUE(view().cover().isEmpty());
  key(Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(view().cover(), QStringLiteral("Paused — Space to run, . to step"));
  key(Qt::Key_Space);
  EXPECT_EQ(view().cover(), QStringLiteral("Starting…"));
}

// A rewind to the start mark, a flight saved at 0 ms opened and a restart while paused each
// put the design captions back on the displays: the sign covers them every time, until the
// first main tick; a mark after that shows the panel as that tick left it, uncovered.
TEST_F(InstructorStationTest, TheSignCoversThePlaceholdersHoweverTheFlightGetsBackToThem) {
  QTemporaryDir dir;
  const QString start = dir.filePath("start.flight");
  ASSERT_EQ(save_flight(*sim, start.toStdString()), "");
  const QRect speed_window = panel().okno(ctl::kSpeedWindow)->geometry();
  const auto expect_covered = [&](const QString& after) {
    SCOPED_TRACE(after.toStdString());
    // What the sign hides: every display's design caption.
    EXPECT_EQ(sim->p.okno[ctl::kSpeedWindow].caption.str(), "Okno wyświetlania");
    EXPECT_FALSE(view().cover().isEmpty());
    QApplication::processEvents();
    const QImage shown = panel_pixels(view());
    EXPECT_EQ(count_near(shown.copy(speed_window), Qt::white), 0);
    // Not even dimmed: nothing of the caption shows through the sign.
    const QImage under = shown.copy(speed_window);
    int lit = 0;
    for (int y = 0; y < under.height(); ++y)
      for (int x = 0; x < under.width(); ++x) lit += under.pixelColor(x, y).lightness() > 40;
    EXPECT_EQ(lit, 0);
    EXPECT_TRUE(
        station->grab().save(QStringLiteral(FD_BUILD_DIR "/covered-after-%1.png").arg(after)));
  };
  for (int n = 0; n < 24; ++n) wall(500);  // 12 s
  EXPECT_TRUE(view().cover().isEmpty());
  key(Qt::Key_Backspace);  // back to the mark at 0 ms, the latest 10 s back, paused
  ASSERT_EQ(sim->p.timers.now(), 0);
  expect_covered("rewind");
  EXPECT_EQ(view().cover(), QStringLiteral("Paused — Space to run, . to step"));
  key(Qt::Key_Space);
  for (int n = 0; n < 50; ++n) wall(500);  // 25 s
  EXPECT_TRUE(view().cover().isEmpty());
  wall(2500);
  key(Qt::Key_Backspace);  // a mark after the first tick: nothing to hide
  EXPECT_GT(sim->p.timers.now(), 0);
  EXPECT_TRUE(view().cover().isEmpty());

  ASSERT_TRUE(controls->open(start));
  expect_covered("open");
  key(Qt::Key_Space);
  wall(1000);
  EXPECT_TRUE(view().cover().isEmpty());
  if (!clock->paused()) key(Qt::Key_Space);
  key(Qt::Key_F3);
  expect_covered("restart");
  EXPECT_EQ(view().cover(), QStringLiteral("Paused — Space to run, . to step"));
}

// At the window's least width the status line gives way in turn: the message first, cut with
// its whole text in the tooltip; the state and the clock never.
TEST_F(InstructorStationTest, AtTheLeastWidthTheMessageGivesWayAndTheClockNever) {
  using Part = StatusLine::Part;
  const QString message = QStringLiteral(
      "Saved the flight to /home/student/flights/approach-after-the-turn-onto-the-beam.flight");
  StationStatus shown;
  shown.clock_ms = 3'723'801;
  shown.paused = true;
  shown.speed = 16;
  shown.recording = QStringLiteral("approach-session.fds");
  shown.tracing = QStringLiteral("loops.csv");
  shown.message = message;
  status().show_status(shown);
  station->resize(1, station->height());
  QApplication::processEvents();
  ASSERT_LT(station->width(), 1000);
  EXPECT_EQ(status().state_text(), QStringLiteral("PAUSED"));
  EXPECT_EQ(status().clock_text(), QStringLiteral("1:02:03.801"));
  for (const Part whole : {Part::state, Part::clock})
    EXPECT_GE(status().part_room(whole).width(), status().text_width(whole))
        << static_cast<int>(whole);
  // The message is what is cut, before the speed and the badges.
  EXPECT_LT(status().part_room(Part::message).width(), status().text_width(Part::message));
  for (const Part badge : {Part::speed, Part::recording, Part::tracing}) {
    if (status().part_room(badge).width() < status().text_width(badge)) {
      EXPECT_EQ(status().part_room(Part::message).width(), 0) << static_cast<int>(badge);
    }
  }
  const QString shot = QStringLiteral(FD_BUILD_DIR "/status-line-least-width.png");
  EXPECT_TRUE(status().grab().save(shot));
  // Wide, everything is whole.
  station->resize(2000, station->height());
  QApplication::processEvents();
  EXPECT_GE(status().part_room(Part::message).width(), status().text_width(Part::message));
}

// The status line's menu button, reached with the keyboard, wears the panel's focus ring and
// opens the menu on Enter.
TEST_F(InstructorStationTest, TheMenuButtonOpensOnEnterAndShowsItsFocus) {
  QToolButton* button = status().menu_button();
  const QColor before = button->grab().toImage().pixelColor(1, button->height() / 2);
  button->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(button->hasFocus());
  const QColor focused = button->grab().toImage().pixelColor(1, button->height() / 2);
  EXPECT_NE(before, focused);
  EXPECT_EQ(focused, kFocusRing);
  EXPECT_FALSE(controls->menu()->isVisible());
  QTest::keyClick(button, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([this] { return controls->menu()->isVisible(); }, 2000));
  controls->menu()->close();
}

// The status line shows the clock, its speed and what runs, each at a glance.
TEST_F(InstructorStationTest, TheStatusLineShowsTheClockAndWhatRuns) {
  QTemporaryDir dir;
  EXPECT_EQ(status().state_text(), QStringLiteral("RUNNING"));
  EXPECT_EQ(status().clock_text(), QStringLiteral("0:00:00.000"));
  EXPECT_EQ(status().speed_text(), QStringLiteral("×1"));
  for (int n = 0; n < 245; ++n) wall(250);
  EXPECT_EQ(status().clock_text(), QStringLiteral("0:01:01.250"));
  key(Qt::Key_Space);
  EXPECT_EQ(status().state_text(), QStringLiteral("PAUSED"));
  EXPECT_EQ(status().speed_text(), QStringLiteral("×1"));  // the speed shows while paused too
  key(Qt::Key_Plus);
  EXPECT_EQ(status().speed_text(), QStringLiteral("×2"));
  key(Qt::Key_Period);
  EXPECT_EQ(status().clock_text(), QStringLiteral("0:01:01.300"));
  EXPECT_TRUE(status().recording_text().isEmpty());
  ASSERT_TRUE(
      controls->start_recording(dir.filePath("lesson.fds"), RecordingStart{.how = "the test"}));
  EXPECT_EQ(status().recording_text(), QStringLiteral("● REC lesson.fds"));
  ASSERT_TRUE(controls->start_trace(dir.filePath("loops.csv")));
  EXPECT_EQ(status().tracing_text(), QStringLiteral("TRACE loops.csv"));
  controls->stop_trace();
  EXPECT_TRUE(status().tracing_text().isEmpty());
  EXPECT_EQ(status().message_text(), QStringLiteral("Trace written to loops.csv"));
  controls->stop_recording();
  EXPECT_TRUE(status().recording_text().isEmpty());
  EXPECT_EQ(controls->exit_status(), 0);
}

// The keyboard reaches every button of the panel with Tab, shows a ring on it, and Enter
// presses it as a click does.
TEST_F(InstructorStationTest, TabReachesTheButtonsAndEnterPressesThem) {
  wall(600);
  std::vector<std::string> reached;
  for (int n = 0; n < 40; ++n) {
    key(Qt::Key_Tab);
    if (QWidget* w = panel().focusWidget(); w && w->hasFocus())
      reached.push_back(w->objectName().toStdString());
  }
  for (const char* button : {"Okno_wyswietlania_4", "Okno_wyswietlania_5", "Okno_wyswietlania_12",
                             "Okno_wyswietlania_15", "Okno_wyswietlania_17", "Okno_wyswietlania_19",
                             "Okno_wyswietlania_20", "Okno_wyswietlania_27", "Okno_wyswietlania_28",
                             "Etykietka_5", "Etykietka_6", "VScroll1", "VScroll4"})
    EXPECT_NE(std::ranges::find(reached, button), reached.end()) << button;
  // Nothing the window does not show: "Clear maps" lies right of the instrument panel.
  EXPECT_EQ(std::ranges::find(reached, "Label3"), reached.end());

  LabelWidget* flaps = panel().okno(ctl::kFlaps40Button);
  while (!flaps->hasFocus()) key(Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_GT(count_near(panel_pixels(view()).copy(flaps->geometry()), kFocusRing), 20);
  key(Qt::Key_Return);
  EXPECT_EQ(sim->s.klapy_zadane, 40);
  EXPECT_TRUE(sim->p.okno[ctl::kFlaps40Button].fore == kRed);
}

// Every file name the station shows is the file's own, and a saved flight's dialog adds the
// extension the Open dialog's filter looks for.
TEST_F(InstructorStationTest, TheSaveDialogAddsTheExtension) {
  QTemporaryDir dir;
  controls->ask_path = dialogs_ask_path;
  // The standard dialog, typed into as a person types: a name without an extension.
  bool typed = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || typed || !dialog->isAncestorOf(QApplication::focusWidget())) return;
    typed = true;
    dialog->setDirectory(dir.path());
    QTest::keyClicks(QApplication::focusWidget(), "sv1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  watch.start(10);
  key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(typed);
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("sv1.flight")));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("sv1")));
  EXPECT_EQ(status().message_text(), QStringLiteral("Saved sv1.flight"));
}

// Closed and opened again, the Loops window comes back at the size and place the user left it.
TEST_F(InstructorStationTest, TheLoopsWindowOpensWhereTheUserLeftIt) {
  loops_settings().remove(QStringLiteral("loops"));
  const auto loops_window = [this]() -> LoopsWindow* {
    for (QWidget* w : station->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (auto* loops = dynamic_cast<LoopsWindow*>(w); loops && loops->isVisible()) return loops;
    return nullptr;
  };
  key(Qt::Key_L);
  LoopsWindow* loops = loops_window();
  ASSERT_NE(loops, nullptr);
  EXPECT_NE(loops->size(), QSize(760, 560));
  loops->resize(760, 560);
  loops->move(37, 41);
  const QRect left = loops->geometry();
  loops->close();
  QApplication::processEvents();
  controls->show_loops();
  loops = loops_window();
  ASSERT_NE(loops, nullptr);
  EXPECT_EQ(loops->size(), QSize(760, 560));
  EXPECT_EQ(loops->geometry(), left);
  loops->close();
  loops_settings().remove(QStringLiteral("loops"));
}

// The Loops window shows one stretch of time in all four charts at every speed, its ticks at
// round times; the instructor's keys work there, Escape closes it, and it goes with the
// station.
TEST_F(InstructorStationTest, TheLoopsWindowKeepsOneTimeAxisAndTheInstructorsKeys) {
  // The station's Loops window, if it has one (the class has no meta-object of its own).
  const auto loops_window = [this]() -> LoopsWindow* {
    for (QWidget* w : station->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (auto* loops = dynamic_cast<LoopsWindow*>(w)) return loops;
    return nullptr;
  };
  key(Qt::Key_L);
  LoopsWindow* loops = loops_window();
  ASSERT_NE(loops, nullptr);
  ASSERT_TRUE(loops->isVisible());
  EXPECT_LE(loops->height(), 768 - 64);  // fits a 1366 x 768 screen with its frame
  EXPECT_LE(loops->width(), 1366);
  loops->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(loops));
  // The keys reach the station's clock from the Loops window.
  QTest::keyClick(loops->windowHandle(), Qt::Key_Plus);
  EXPECT_EQ(clock->speed(), 2);
  for (int n = 0; n < 4; ++n) QTest::keyClick(loops->windowHandle(), Qt::Key_Plus);
  EXPECT_EQ(clock->speed(), WallClock::kFastest);
  for (int slice = 0; slice < 20; ++slice) wall(30);  // slices of as fast as possible
  loops->redraw();
  ChartStack& charts = loops->charts();
  const QValueAxis* first = charts.time_axis(0);
  for (int n = 1; n < charts.count(); ++n) {
    EXPECT_EQ(charts.time_axis(n)->min(), first->min()) << n;
    EXPECT_EQ(charts.time_axis(n)->max(), first->max()) << n;
    EXPECT_EQ(charts.view(n), charts.view(0)) << "one view draws them all";
  }
  EXPECT_GT(first->max(), 300);
  const double ticks_from = first->tickAnchor() / first->tickInterval();
  EXPECT_DOUBLE_EQ(ticks_from, std::round(ticks_from)) << "ticks at multiples of the step";
  EXPECT_DOUBLE_EQ(std::fmod(first->tickInterval(), 1.0), 0.0);

  QTest::keyClick(loops->windowHandle(), Qt::Key_Space);
  EXPECT_TRUE(clock->paused());
  QTest::keyClick(loops->windowHandle(), Qt::Key_Escape);
  EXPECT_FALSE(loops->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed, it goes
  EXPECT_EQ(loops_window(), nullptr);

  station->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(station.get()));
  key(Qt::Key_L);
  loops = loops_window();
  ASSERT_NE(loops, nullptr);
  EXPECT_TRUE(loops->isVisible());
  bool closed = false;
  const Subscription closing = station->closed.subscribe([&closed] { closed = true; });
  station->close();
  EXPECT_TRUE(closed);
  QApplication::processEvents();
  EXPECT_EQ(loops_window(), nullptr) << "closed with the station";
}

// The trace's rows reach the file while the flight goes on, so it can be followed; a file
// that cannot take them stops the trace, says so and fails the program's status.
TEST_F(InstructorStationTest, TheTraceReachesItsFileAndSaysWhenItCannot) {
  QTemporaryDir dir;
  const QString path = dir.filePath("loops.csv");
  ASSERT_TRUE(controls->start_trace(path));
  for (int n = 0; n < 4; ++n) wall(500);
  const auto rows = [&path] {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return rows() >= 5; }, 3000)) << rows() << " rows";
  EXPECT_EQ(controls->exit_status(), 0);
  controls->stop_trace();

  ASSERT_TRUE(controls->trace_to("/dev/full"));
  wall(500);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !controls->tracing(); }, 3000));
  EXPECT_TRUE(status().shown().message_is_error);
  EXPECT_TRUE(status().message_text().startsWith("Trace stopped: cannot write full"))
      << status().message_text().toStdString();
  EXPECT_TRUE(status().tracing_text().isEmpty());
  EXPECT_EQ(controls->exit_status(), 2);
}

// A file whose name is not UTF-8 opens as it was chosen: the dialog shows it with replacement
// characters, and the station finds its bytes again.
TEST_F(InstructorStationTest, AFileNameThatIsNotUtf8KeepsItsBytes) {
  QTemporaryDir dir;
  const std::string name = "caf\xe9 \xff.flight";  // Latin-1 bytes
  const std::string bytes = QFile::encodeName(dir.path()).toStdString() + "/" + name;
  ASSERT_EQ(save_flight(*sim, bytes), "");
  wall(3000);
  const QString shown = QFile::decodeName(QByteArray::fromStdString(bytes));
  ASSERT_NE(QFile::encodeName(shown).toStdString(), bytes) << "shown, the name loses its bytes";
  next_path = shown;  // what the Open dialog gives
  key(Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
  EXPECT_EQ(sim->p.timers.now(), 0);
  EXPECT_TRUE(station->windowTitle().contains(QFileInfo(shown).fileName()));
  // Saved again under a name typed into a folder whose own name is not UTF-8.
  const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/d\xff";
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  next_path = QFile::decodeName(QByteArray::fromStdString(folder)) + "/again.flight";
  key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(std::filesystem::exists(folder + "/again.flight"));
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
