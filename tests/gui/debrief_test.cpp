/*
 * Runs the batch tool on the approach lesson with a scripted student and checks the debrief
 * picture it writes. debrief_lesson copies the lesson into a temporary folder, appends a closing
 * line, runs the tool, and returns its exit status and error text. The tests then read the written
 * file and check its signature, its size and its pixel counts of given colours. They also check
 * that two runs of the same flight give identical bytes, that failed checks appear in red and that
 * only .png and .svg names are accepted.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "panel_fixture.h"
#include "view/debrief_picture.h"

namespace fd {
namespace {

// FD_SOURCE_DIR is a string literal, so this joins with the path at compile time.
const std::string kLessons = FD_SOURCE_DIR "/docs/lessons/";

struct BatchRun {
  int status = 0;
  std::string errors;
};

// The approach lesson flown by `student`, closed by a `debrief` line drawing into `picture`.
BatchRun debrief_lesson(const QTemporaryDir& dir, const std::string& student,
                        const std::string& picture, const std::string& last_line = {}) {
  std::ifstream lesson(kLessons + "approach.fds");
  std::stringstream text;
  text << lesson.rdbuf();
  const std::string script = dir.filePath("lesson.fds").toStdString();
  // The ofstream is a temporary, so it is flushed and closed at the end of this statement, before
  // the batch process reads the script.
  std::ofstream(script) << text.str() << "\n"
                        << (last_line.empty() ? "debrief " + picture : last_line) << "\n";
  QProcess batch;
  batch.start(FD_BATCH_EXE, {"--student", QString::fromStdString(kLessons + student),
                             QString::fromStdString(script)});
  EXPECT_TRUE(batch.waitForFinished(120000));
  return {batch.exitCode(), batch.readAllStandardError().toStdString()};
}

// Pixels of `colour` or within `slack` of it in each channel: a text's strokes are smoothed.
int count_colour(const QImage& image, QColor colour, int slack = 0) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // For example, with slack 20 and kPassedTick (0,130,0), the pixel (15,145,10) counts, while
      // (0,151,0) does not.
      n += std::abs(c.red() - colour.red()) <= slack &&
                   std::abs(c.green() - colour.green()) <= slack &&
                   std::abs(c.blue() - colour.blue()) <= slack
               ? 1
               : 0;
    }
  return n;
}

QByteArray bytes_of(const QString& path) {
  QFile file(path);
  // An unopenable file yields an empty array, so the signature check fails cleanly.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The colours the picture marks a check with.
const QColor kPassedTick{0, 130, 0};
const QColor kFailedCross{200, 0, 0};
const QColor kMomentDot{170, 0, 140};
const QColor kBeamGreen{0, 170, 0};

TEST(Debrief, GoodStudentsApproachIsAPictureOfTheRunwayTheBeamAndPassedChecks) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("debrief.png").toStdString();
  const BatchRun run = debrief_lesson(dir, "approach-good.fds", path);
  ASSERT_EQ(run.status, 0) << run.errors;
  const QByteArray bytes = bytes_of(QString::fromStdString(path));
  // These are the eight bytes every PNG file starts with.
  ASSERT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
  QImage image;
  ASSERT_TRUE(image.loadFromData(bytes, "PNG"));
  EXPECT_EQ(image.width(), kDebriefWidth);
  EXPECT_EQ(image.height(), kDebriefHeight);
  EXPECT_GT(count_colour(image, kDebriefRunway), 200);
  EXPECT_GT(count_colour(image, kBeamGreen), 50);
  EXPECT_GT(count_colour(image, kMomentDot), 100);
  EXPECT_GT(count_colour(image, kPassedTick, 20), 30);  // ten ticks
  EXPECT_EQ(count_colour(image, kFailedCross, 20), 0);
}

TEST(Debrief, TheSameFlightDrawsTheSameBytes) {
  QTemporaryDir dir;
  const std::string first = dir.filePath("first.png").toStdString();
  const std::string second = dir.filePath("second.png").toStdString();
  ASSERT_EQ(debrief_lesson(dir, "approach-good.fds", first).status, 0);
  ASSERT_EQ(debrief_lesson(dir, "approach-good.fds", second).status, 0);
  EXPECT_EQ(bytes_of(QString::fromStdString(first)), bytes_of(QString::fromStdString(second)));
}

TEST(Debrief, AGearUpLandingShowsItsFailedChecksInRed) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("gear-up.png").toStdString();
  const BatchRun run = debrief_lesson(dir, "approach-gear-up.fds", path);
  // The gear-up student fails checks, so the tool exits nonzero, yet the picture must still be
  // written.
  EXPECT_NE(run.status, 0);
  QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(count_colour(image, kFailedCross, 20), 50);
}

TEST(Debrief, AnSvgIsWrittenAndAnotherNameRefused) {
  QTemporaryDir dir;
  const std::string svg = dir.filePath("debrief.svg").toStdString();
  ASSERT_EQ(debrief_lesson(dir, "approach-good.fds", svg).status, 0);
  EXPECT_TRUE(bytes_of(QString::fromStdString(svg)).contains("<svg"));
  // The picture argument is empty because last_line supplies the whole debrief command.
  const BatchRun jpeg = debrief_lesson(dir, "approach-good.fds", "", "debrief flight.jpg");
  EXPECT_NE(jpeg.status, 0);
  EXPECT_NE(jpeg.errors.find("a debrief is written to a .png or .svg file"), std::string::npos)
      << jpeg.errors;
}

}  // namespace
}  // namespace fd
int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
