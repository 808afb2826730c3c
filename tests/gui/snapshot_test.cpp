/*
 * Checks how snapshots of the panel are sized and drawn, and how they are taken through the batch
 * tool. `snapshot_size` turns a request string and the form's activation state into a size or
 * nothing. `snapshot_png` writes the PNG and returns an empty string on success or an error text
 * otherwise. The FLIGHTDECK_SNAPSHOT_SIZE environment variable carries the request, so each
 * fixture test unsets it in TearDown. The batch tool is run as a child process fed commands on
 * stdin, and its exit code, image size and stderr are checked.
 */
#include "view/snapshot.h"

#include <unistd.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "deck/sim.h"
#include "deck/steps.h"
#include "panel_fixture.h"

namespace fd {
namespace {

QRgb at(const QImage& image, QPoint p) { return image.pixel(p); }

TEST(SnapshotSize, FollowsTheWindowOrTheRequest) {
  Sim sim;
  form_load(sim);
  struct Case {
    const char* request;
    bool activated;
    std::optional<QSize> expected;
  };
  // An empty request follows the window: 1537x844 before activation, 943x533 after. "full" gives
  // the design area and "WxH" gives exactly that size. A zero, negative or too-large side, a
  // missing part, a trailing "x", spaces or upper case all give nullopt.
  const Case cases[] = {
      {"", false, QSize(1537, 844)},  // before activation: the design area
      {"", true, QSize(943, 533)},    // the activated size
      {"full", true, QSize(1537, 844)}, {"800x600", true, QSize(800, 600)},
      {"1x1", true, QSize(1, 1)},       {"x", true, std::nullopt},
      {"0x5", true, std::nullopt},      {"800", true, std::nullopt},
      {"800x600x", true, std::nullopt}, {"-5x10", true, std::nullopt},
      {"99999x10", true, std::nullopt}, {"80 x60", true, std::nullopt},
      {"FULL", true, std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case gets its own fresh Sim, so one case's activation cannot change the size the next
    // case sees.
    Sim fresh;
    form_load(fresh);
    if (c.activated) form_activate(fresh);
    EXPECT_EQ(snapshot_size(fresh, c.request), c.expected) << c.request;
  }
}

class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    sim = std::make_unique<Sim>(make_raster_surface);
    form_load(*sim);
    form_activate(*sim);
    // The timers move 10 s on, so the pixel checks see the panel after its ticks have run.
    sim->p.timers.advance(10000);
  }
  // Unsetting the variable keeps one test's size request from reaching the next.
  void TearDown() override { qunsetenv("FLIGHTDECK_SNAPSHOT_SIZE"); }
  std::string path(const char* name) const { return dir.filePath(name).toStdString(); }

  QTemporaryDir dir;
  std::unique_ptr<Sim> sim;
};

TEST_F(SnapshotTest, ShowsThePanelAsTheActivatedWindowShowsIt) {
  const std::string file = path("panel.png");
  ASSERT_EQ(snapshot_png(*sim, file), "");
  const QImage image(QString::fromStdString(file));
  ASSERT_EQ(image.size(), QSize(943, 533));
  EXPECT_EQ(at(image, {400, 500}), qRgb(64, 64, 64));  // the panel
  EXPECT_EQ(at(image, {140, 160}), qRgb(0, 0, 0));     // inside the speed window
  EXPECT_EQ(at(image, {743, 128}), qRgb(0, 0, 0));     // the course window's frame
}

TEST_F(SnapshotTest, AFullSnapshotShowsTheMapToo) {
  qputenv("FLIGHTDECK_SNAPSHOT_SIZE", "full");
  const std::string file = path("full.png");
  ASSERT_EQ(snapshot_png(*sim, file), "");
  const QImage image(QString::fromStdString(file));
  ASSERT_EQ(image.size(), QSize(1537, 844));
  EXPECT_EQ(at(image, {1000, 100}), qRgb(255, 255, 255));  // inside the map
  EXPECT_EQ(at(image, {1376, 560}), qRgb(0, 0, 0));        // "Clear maps" frame
}

TEST_F(SnapshotTest, ReportsWhatItCannotDo) {
  // A missing directory and an unparsable size request both give a non-empty error text.
  EXPECT_NE(snapshot_png(*sim, path("no/such/dir/x.png")), "");
  qputenv("FLIGHTDECK_SNAPSHOT_SIZE", "huge");
  EXPECT_NE(snapshot_png(*sim, path("x.png")), "");
}

TEST_F(SnapshotTest, TheSnapshotLeavesTheSimulationAlone) {
  const double altitude = sim->s.wysokosc;
  const auto now = sim->p.timers.now();
  // The map surface's revision shows whether the snapshot redrew the map into the simulation's own
  // surface.
  const auto map = sim->p.surface(ctl::kMap).revision();
  ASSERT_EQ(snapshot_png(*sim, path("a.png")), "");
  EXPECT_EQ(sim->s.wysokosc, altitude);
  EXPECT_EQ(sim->p.timers.now(), now);
  EXPECT_EQ(sim->p.surface(ctl::kMap).revision(), map);
}

// The batch tool, built with the window, takes snapshots off screen whatever the display.
TEST_F(SnapshotTest, TheBatchToolWritesSnapshots) {
  struct Case {
    const char* size_request;
    QSize expected;
    int exit_code;
  };
  const Case cases[] = {
      {nullptr, QSize(943, 533), 0},
      {"full", QSize(1537, 844), 0},
      {"640x480", QSize(640, 480), 0},
      {"nonsense", QSize(), 2},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string file = path(("batch" + std::to_string(n++) + ".png").c_str());
    QProcess batch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the platform and display variables removed, the child has no display to use, so it must
    // draw off screen.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // A null request leaves the variable unset, so the default activated size 943x533 is expected.
    if (c.size_request != nullptr) env.insert("FLIGHTDECK_SNAPSHOT_SIZE", c.size_request);
    batch.setProcessEnvironment(env);
    batch.start(FD_BATCH_EXE, {});
    ASSERT_TRUE(batch.waitForStarted());
    batch.write(("run 1000\nsnapshot " + file + "\n").c_str());
    // Closing stdin ends the command stream, so the tool finishes after the snapshot command.
    batch.closeWriteChannel();
    ASSERT_TRUE(batch.waitForFinished(60000));
    EXPECT_EQ(batch.exitCode(), c.exit_code) << batch.readAllStandardError().toStdString();
    if (c.exit_code == 0) {
      EXPECT_EQ(QImage(QString::fromStdString(file)).size(), c.expected);
      // On success stderr must be empty, so no notices may leak out.
      EXPECT_EQ(batch.readAllStandardError(), "");  // Qt's notices stay out of the output
    }
  }
}

TEST_F(SnapshotTest, AFailedWriteGivesTheToolsOwnLineOnly) {
  const std::string full = path("full.png");
  // The symlink to /dev/full opens fine but every write fails. The missing directory fails at
  // open. Both must give exit code 2 and exactly one error line naming the file.
  ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);  // opens, but every write fails
  for (const std::string& file : {full, path("no/such/dir/x.png")}) {
    QProcess batch;
    batch.start(FD_BATCH_EXE, {});
    ASSERT_TRUE(batch.waitForStarted());
    batch.write(("snapshot " + file + "\n").c_str());
    batch.closeWriteChannel();
    ASSERT_TRUE(batch.waitForFinished(60000));
    EXPECT_EQ(batch.exitCode(), 2);
    EXPECT_EQ(batch.readAllStandardError().toStdString(),
              "flightdeck-batch: <stdin>:1: cannot write " + file + "\n");
  }
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
