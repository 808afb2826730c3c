#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "deck/steps.h"
#include "panel/model/controls.h"
#include "station_fixture.h"
#include "view/look.h"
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

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
