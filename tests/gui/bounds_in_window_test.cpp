// The window stays responsive and bounded whatever a lesson does: a lesson of twenty thousand
// failed checks, or one that fails at every event for days, ends and quits within a few
// seconds of --quit-after; a joystick that answers every poll alike logs nothing more, so the
// rewind log stays small at the fastest speed. The real program runs offscreen as a child,
// its peak memory measured by the kernel for that child; the ceilings catch runaway and are
// no speed test.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "script/lesson_report.h"
#include "tests/support/files.h"
#include "tests/support/measured_run.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

constexpr int kQuitAfter_ms = 3000;
// Start-up, the quit and a loaded machine's share of the two together: far more than either
// takes, far less than the minutes a runaway takes.
constexpr double kAfterQuitCeiling_s = 12;

std::vector<std::string> window_env(const fs::path& folder) {
  return {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + folder.string(), "LC_ALL=C"};
}

struct WindowLesson {
  const char* name;
  std::string lesson;
  double peak_mb;
};

std::vector<WindowLesson> lessons() {
  std::string expects;
  for (int i = 0; i < 20'000; ++i) expects += "expect wysokosc < 0\n";
  return {
      // Twenty thousand failed checks, listed at the lesson's end while the quit is due.
      {"TwentyThousandFailedChecks", "run 100\n" + expects, 400},
      // A `whenever` failing at every run of the autothrottle, as fast as the clock goes.
      {"AWheneverFailingAtEveryEvent",
       "whenever Ti_regulatora_predkosci == 15 do scroll VScroll4 99999\n"
       "whenever Ti_regulatora_predkosci == 15 do set Ti_regulatora_predkosci 16\n"
       "whenever Ti_regulatora_predkosci == 16 do say \"again\"\n"
       "run 1000000000\n",
       400},
      // Twenty thousand lines that never run the clock.
      {"TwentyThousandLinesOfSettings",
       [] {
         std::string lines;
         for (int i = 0; i < 20'000; ++i)
           lines += "set kurs_wartosc_zadana " + std::to_string(i % 360) + "\n";
         return lines;
       }(),
       400},
  };
}

class LessonInWindow : public ::testing::TestWithParam<WindowLesson> {};

TEST_P(LessonInWindow, EndsAndQuitsWithinSecondsOfQuitAfter) {
  const WindowLesson& c = GetParam();
  const testing::ScratchFolder dir{"flightdeck-window-bounds"};
  ASSERT_TRUE(dir.made());
  std::ofstream(dir / "lesson.fds", std::ios::binary) << c.lesson;
  const testing::MeasuredRun r =
      testing::run_measured(dir.path(),
                            {FD_APP_EXE, "--lesson", "lesson.fds", "--speed", "max", "--quit-after",
                             std::to_string(kQuitAfter_ms)},
                            window_env(dir.path()));
  ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.err.substr(0, 2000);
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
  EXPECT_LT(r.seconds, kQuitAfter_ms / 1000.0 + kAfterQuitCeiling_s) << c.name;
  EXPECT_LT(r.peak_mb, c.peak_mb) << c.name;
  // Standard error is bounded too: the kept checks and a count for each line, beside the
  // offscreen platform's notes on the windows shown (the station, the debrief at the end).
  std::vector<std::string> said = testing::lines_of(r.err);
  std::erase_if(said, [](const std::string& l) { return l.starts_with("This plugin does not"); });
  EXPECT_LE(said.size(), LessonReport::kMaxKept + LessonReport::kMaxUncountedLines + 2) << c.name;
  std::cout << c.name << ": " << r.seconds << " s, peak " << r.peak_mb << " MB\n";
}

INSTANTIATE_TEST_SUITE_P(Bounds, LessonInWindow, ::testing::ValuesIn(lessons()),
                         [](const auto& lesson) { return std::string(lesson.param.name); });

// A device that opens and answers every poll with the same reading, at the fastest speed: only
// a change is logged for rewinding, so the window's memory stays where it is without one.
TEST(JoystickInWindow, AReadingThatNeverChangesCostsNoMemory) {
  const testing::ScratchFolder dir{"flightdeck-window-bounds"};
  ASSERT_TRUE(dir.made());
  const auto run = [&](const std::vector<std::string>& more) {
    std::vector<std::string> argv = {FD_APP_EXE, "--speed", "max", "--quit-after", "3000"};
    argv.insert(argv.end(), more.begin(), more.end());
    return testing::run_measured(dir.path(), argv, window_env(dir.path()));
  };
  const testing::MeasuredRun without = run({"--joystick", "/no/such/joystick"});
  const testing::MeasuredRun with = run({"--joystick", "/dev/null"});
  ASSERT_TRUE(without.exited && with.exited);
  EXPECT_EQ(with.status, 0) << with.err;
  std::cout << "joystick: peak " << with.peak_mb << " MB with /dev/null, " << without.peak_mb
            << " MB without\n";
  EXPECT_LT(with.peak_mb, without.peak_mb + 60);
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
