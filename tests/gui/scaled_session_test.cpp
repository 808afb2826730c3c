#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "panel/model/controls.h"
#include "script/script_commands.h"
#include "station_fixture.h"
#include "tests/support/files.h"

namespace fd {
namespace {

// What `dump` prints for a simulation, through the batch tool's own command.
std::string dump_of(Sim& sim) {
  std::ostringstream out;
  const BatchOptions options;
  ScriptCommands commands(sim, out, options);
  commands.run_line("dump", 1);
  return out.str();
}

// The inputs a recording holds, without the comments and the runs between them.
std::vector<std::string> inputs_in(const std::string& recording) {
  std::vector<std::string> inputs;
  for (const std::string& line : testing::lines_of(recording))
    if (!line.starts_with("#") && !line.starts_with("run ")) inputs.push_back(line);
  return inputs;
}

// One size the station is seen at.
struct Scale {
  const char* name;
  QSize window;  // the station's whole size (a screen), or empty
  QSize view;    // else the panel's view; both empty: as the station opens
  PanelView::Region region;
  double scale;  // what that makes of the panel
};

// A person at a station scaled to a screen: every kind of control clicked and dragged with the
// mouse, the keys of the instructor and of the panel's buttons, while the session is recorded.
class ScaledSession : public testing::InstructorStationTest,
                      public ::testing::WithParamInterface<Scale> {
 protected:
  void show_scale() {
    const Scale& s = GetParam();
    view().set_region(s.region);
    if (!s.window.isEmpty()) station->resize(s.window);
    if (!s.view.isEmpty()) size_view(s.view);
    QApplication::processEvents();
    ASSERT_NEAR(view().scale(), s.scale, 1e-3);
  }

  void fly() {
    const bool whole = view().region() == PanelView::Region::whole;
    wall(700);
    click(panel().okno(ctl::kSpeedWindow));   // a display window: heard, changes nothing
    click(panel().okno(ctl::kCourseLetter));  // a mode letter
    wall(400);
    click(panel().okno(ctl::kFlaps40Button));  // buttons
    click(panel().okno(ctl::kGearUpButton));
    wall(300);
    const QPoint roll = centre_of(panel().etykietka(ctl::kRollRightLabel));
    press_at(roll);  // held roll
    wall(350);
    release_at(roll);
    SetpointBar* course = panel().vscroll(ctl::kCourseBar);
    click_at(bar_part(course, QStyle::SC_ScrollBarSubLine));  // arrows
    click_at(bar_part(course, QStyle::SC_ScrollBarAddLine));
    click_at(bar_part(course, QStyle::SC_ScrollBarAddLine));
    click_at(bar_part(course, QStyle::SC_ScrollBarSubPage));  // the trough
    wall(250);
    SetpointBar* altitude = panel().vscroll(ctl::kAltitudeBar);
    const QPoint thumb = bar_part(altitude, QStyle::SC_ScrollBarSlider);
    press_at(thumb);  // the thumb dragged past the top end
    move_to(thumb - QPoint(0, 20));
    wall(100);
    move_to(at_panel(QPointF(altitude->geometry().center().x(), 2)));
    release_at(at_panel(QPointF(altitude->geometry().center().x(), 2)));
    if (whole) click(panel().label(ctl::kClearMapsLabel));
    wall(500);
    key(Qt::Key_Space);  // the instructor's keys
    key(Qt::Key_Period);
    key(Qt::Key_Period);
    key(Qt::Key_Space);
    key(Qt::Key_Plus);
    wall(600);
    LabelWidget* gear_down = panel().okno(ctl::kGearDownButton);
    for (int n = 0; n < 40 && !gear_down->hasFocus(); ++n) key(Qt::Key_Tab);
    ASSERT_TRUE(gear_down->hasFocus());
    key(Qt::Key_Return);  // a button pressed from the keyboard
    wall(1000);
  }
};

TEST_P(ScaledSession, EveryControlDoesWhatItDoesAtItsOwnSizeAndTheSessionReplays) {
  QTemporaryDir dir;
  const QString recording = dir.filePath("session.fds");
  ASSERT_TRUE(controls->start_recording(recording, RecordingStart{.how = "preset 4 at launch"}));
  show_scale();
  fly();
  controls->stop_recording();
  ASSERT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
  const std::string text = testing::read_file(recording.toStdString());

  // The same inputs reach the simulation whatever the scale.
  std::vector<std::string> expected = {"click Okno_wyswietlania 10",
                                       "click Okno_wyswietlania 17",
                                       "click Okno_wyswietlania 20",
                                       "click Okno_wyswietlania 27",
                                       "press Etykietka 5",
                                       "release Etykietka 5",
                                       "click Etykietka 5",
                                       "scroll VScroll1 181",
                                       "scroll VScroll1 180",
                                       "scroll VScroll1 179",
                                       "scroll VScroll1 189",
                                       "scroll VScroll6 9000",
                                       "click Label3",
                                       "step",
                                       "step",
                                       "click Okno_wyswietlania 28"};
  if (view().region() != PanelView::Region::whole) std::erase(expected, "click Label3");
  EXPECT_EQ(inputs_in(text), expected) << text;

  // Replayed in the batch tool, it ends in the window's bytes.
  const QString replay = dir.filePath("replay.fds");
  std::ofstream(replay.toStdString(), std::ios::binary) << text << "dump\n";
  QProcess batch;
  batch.start(FD_BATCH_EXE, {replay});
  ASSERT_TRUE(batch.waitForFinished(120000));
  EXPECT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
  EXPECT_EQ(batch.readAllStandardOutput().toStdString(), dump_of(*sim)) << text;
}

// GoogleTest's macro declares locals of its own (`info`, `t`) around the cases and names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
INSTANTIATE_TEST_SUITE_P(
    Scales, ScaledSession,
    ::testing::Values(
        Scale{"OwnSize", {}, {}, PanelView::Region::instruments, 1},
        Scale{"Screen1280x1024Whole", {1280, 1024}, {}, PanelView::Region::whole, 1280.0 / 1537},
        Scale{"Screen1280x1024Instruments",
              {1280, 1024},
              {},
              PanelView::Region::instruments,
              1280.0 / 943},
        Scale{"ThreeQuarters", {}, {707, 400}, PanelView::Region::instruments, 707.0 / 943}),
    [](const auto& info) { return std::string(info.param.name); });
#pragma GCC diagnostic pop

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
