// What a script can make the batch tool hold, and how long it can make it work, is bounded by
// design: each shape that once grew without limit (failed checks piling up, a long condition or
// many watchers checked at every event, a rewind log of texts set at every event, traces kept
// for plots, a file saved at every event) runs through the real flightdeck-batch under a
// generous ceiling of peak memory (measured by the kernel for that child) and of wall time, a
// ceiling that catches runaway and is no speed test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "flights/flight_history.h"
#include "names/trace.h"
#include "script/condition.h"
#include "script/lesson_commands.h"
#include "script/lesson_report.h"
#include "tests/support/files.h"
#include "tests/support/measured_run.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

using testing::lines_of;

// The autothrottle runs every 250 ms; a line that sets the speed loop's integral time, which
// each of its runs puts back to 15, makes a condition on it come true at every run of it.
constexpr std::int64_t kAutothrottle_ms = 250;
const std::string kComesTrueAtEveryAutothrottle = "Ti_regulatora_predkosci == 15";
const std::string kMakesItFalseAgain =
    "whenever Ti_regulatora_predkosci == 15 do set Ti_regulatora_predkosci 16\n";
// Days of flight: long enough that what grew with each event would have grown far past the
// ceilings, short enough for a test.
constexpr std::int64_t kDays_ms = 200'000'000;
constexpr std::int64_t kHour_ms = 3'600'000;
constexpr std::int64_t kHalfHour_ms = kHour_ms / 2;

std::string repeated(const std::function<std::string(int)>& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line(i);
  return text;
}

std::string chain_of(int comparisons) {
  std::string chain;
  for (int i = 1; i <= comparisons; ++i)
    chain += (i > 1 ? " or " : "") + std::string("wysokosc < -") + std::to_string(i);
  return chain;
}

// Numeric names enough for wide traces: the state's numbers.
std::string numeric_names(int first, int count) {
  const std::vector<std::string> names = {"V",
                                          "a",
                                          "kat_lotu",
                                          "Vpozioma",
                                          "Vpionowa",
                                          "Vpion_od_nosnej",
                                          "Vpionowa_od_kata",
                                          "a_pionowe",
                                          "wysokosc",
                                          "kurs",
                                          "dk",
                                          "drogaX",
                                          "drogaY",
                                          "kurs_X",
                                          "kurs_Y",
                                          "xp",
                                          "yp",
                                          "gestosc_powietrza",
                                          "m",
                                          "Q",
                                          "Cx",
                                          "Foporu",
                                          "Fciagu",
                                          "Fciagu_pionowa",
                                          "Fciezaru",
                                          "dFnosnej",
                                          "hamulce",
                                          "predkosc_wartosc_zadana",
                                          "Kp_regulatora_predkosci",
                                          "Ti_regulatora_predkosci",
                                          "uchyb_stary_reg_predkosci",
                                          "wy_I_regulatora_predkosci",
                                          "Wy_reg_predkosci",
                                          "dodatek_dk",
                                          "moc_do_wyswietlania",
                                          "moc_silnik_lewy_wzgledna",
                                          "moc_silnik_prawy_wzgledna",
                                          "kurs_wartosc_zadana",
                                          "ogranicznik_przechylu"};
  std::string list;
  for (int i = 0; i < count; ++i) list += " " + names[(first + i) % names.size()];
  return list;
}

struct Shape {
  const char* name;
  std::string script;
  double peak_mb;  // the ceiling of peak resident memory
  double seconds;  // the ceiling of wall time
  int status;
  // What else the run must show (its messages, what it wrote).
  std::function<void(const testing::MeasuredRun&, const fs::path& folder)> check = nullptr;
};

std::vector<Shape> shapes() {
  std::vector<Shape> all;

  // A `whenever` whose command fails at every run of the autothrottle, for days: close to a
  // million failed checks, shown a few, counted all.
  all.push_back({"AWheneverFailingAtEveryEventForDays",
                 "whenever " + kComesTrueAtEveryAutothrottle + " do scroll VScroll4 99999\n" +
                     kMakesItFalseAgain + "run " + std::to_string(kDays_ms) + "\n",
                 100, 120, 1, [](const testing::MeasuredRun& r, const fs::path&) {
                   const std::int64_t failed = kDays_ms / kAutothrottle_ms;
                   const auto lines = lines_of(r.err);
                   ASSERT_EQ(lines.size(), LessonReport::kKeptPerLine + 2u)
                       << r.err.substr(0, 2000);
                   EXPECT_NE(lines[0].find("script.fds:1: whenever "), std::string::npos) << lines[0];
                   EXPECT_EQ(lines[LessonReport::kKeptPerLine],
                             "flightdeck-batch: script.fds:1: " +
                                 std::to_string(failed - LessonReport::kKeptPerLine) +
                                 " more failed checks not shown");
                   EXPECT_EQ(lines.back(), "flightdeck-batch: " + std::to_string(failed) + " of " +
                                               std::to_string(failed) + " checks failed");
                 }});

  // Many lines failing at once: every line's first few, then a thousand kept in all.
  constexpr int kFailingLines = 200;
  all.push_back({"ManyWheneverLinesFailingAtEveryEventForHalfAnHour",
                 repeated(
                     [](int) {
                       return "whenever " + kComesTrueAtEveryAutothrottle +
                              " do scroll VScroll4 99999\n";
                     },
                     kFailingLines) +
                     kMakesItFalseAgain + "run " + std::to_string(kHalfHour_ms) + "\n",
                 100, 120, 1, [](const testing::MeasuredRun& r, const fs::path&) {
                   const auto lines = lines_of(r.err);
                   // The kept checks, a count for each line, and the total.
                   EXPECT_EQ(lines.size(), LessonReport::kMaxKept + kFailingLines + 1u);
                   const std::int64_t failed = kFailingLines * (kHalfHour_ms / kAutothrottle_ms);
                   EXPECT_EQ(lines.back(), "flightdeck-batch: " + std::to_string(failed) + " of " +
                                               std::to_string(failed) + " checks failed");
                 }});

  // A condition as long as one may be, checked for an hour of flight at every event.
  all.push_back({"TheLongestConditionWaitedOnForAnHour",
                 "run until " + chain_of(Condition::kMaxComparisons) + " within " +
                     std::to_string(kHour_ms) + "\n",
                 100, 60, 1});

  // A longer one, such as a 64 KB line holds, is a line error before it runs.
  all.push_back({"ALongerConditionIsALineError",
                 "run until " + chain_of(3000) + " within " + std::to_string(kHour_ms) + "\n", 100,
                 10, 2, [](const testing::MeasuredRun& r, const fs::path&) {
                   EXPECT_EQ(r.err, "flightdeck-batch: script.fds:1: a condition holds at most " +
                                        std::to_string(Condition::kMaxComparisons) +
                                        " comparisons\n");
                 }});

  // As many `when` lines as may be in force, all reading what changes at every tick.
  const auto when_lines = [](int count) {
    return repeated(
        [](int i) { return "when wysokosc < -" + std::to_string(i + 1) + " do print time\n"; },
        count);
  };
  all.push_back(
      {"TheMostWhenLinesForAnHour",
       when_lines(LessonCommands::kMaxConditionals) + "run " + std::to_string(kHour_ms) + "\n", 100,
       60, 0});
  all.push_back({"OneWhenLineMoreIsALineError",
                 when_lines(LessonCommands::kMaxConditionals + 1) + "run 1000\n", 100, 10, 2,
                 [](const testing::MeasuredRun& r, const fs::path&) {
                   EXPECT_EQ(r.err, "flightdeck-batch: script.fds:" +
                                        std::to_string(LessonCommands::kMaxConditionals + 1) +
                                        ": at most " +
                                        std::to_string(LessonCommands::kMaxConditionals) +
                                        " when and whenever lines may be in force at once\n");
                 }});

  // A `whenever` that saves at every event saves once in each spacing; the others are failed
  // checks of its line.
  all.push_back({"AWheneverSavingAtEveryEventForHalfAnHour",
                 "whenever " + kComesTrueAtEveryAutothrottle + " do save x.flight\n" +
                     kMakesItFalseAgain + "run " + std::to_string(kHalfHour_ms) + "\n",
                 100, 120, 1, [](const testing::MeasuredRun& r, const fs::path& folder) {
                   EXPECT_TRUE(fs::exists(folder / "x.flight"));
                   const std::int64_t fired = kHalfHour_ms / kAutothrottle_ms;
                   const std::int64_t saved = kHalfHour_ms / LessonCommands::kMinSaveSpacing_ms;
                   EXPECT_NE(r.err.find("a whenever line saves at most once every 10000 ms"),
                             std::string::npos)
                       << r.err.substr(0, 2000);
                   EXPECT_NE(r.err.find(std::to_string(fired - saved) + " of " +
                                        std::to_string(fired - saved) + " checks failed"),
                             std::string::npos)
                       << r.err.substr(r.err.size() > 300 ? r.err.size() - 300 : 0);
                 }});

  // A long text set at every event for days, with the pictures drawn (the `pixel` line
  // asks for them), so that the rewind log's keyframes are far apart by events: the history
  // stays within its bytes, and a rewind still goes back.
  all.push_back({"ATextSetAtEveryEventForDaysWithPictures",
                 "whenever " + kComesTrueAtEveryAutothrottle + " do set zadanie_kursu \"" +
                     std::string(1000, 'x') + "\"\n" + kMakesItFalseAgain + "run " +
                     std::to_string(kDays_ms) + "\nrewind 20000\nprint time\npixel Picture1 0 0\n",
                 100 + FlightHistory::kMaxBytes / (1 << 20), 300, 0,
                 [](const testing::MeasuredRun& r, const fs::path&) {
                   EXPECT_EQ(lines_of(r.out).at(0),
                             "time=" + std::to_string(kDays_ms - 20'000 -
                                                      kDays_ms % FlightHistory::kMarkEvery_ms));
                 }});

  // Traces of many names opened, run and closed again and again, each keeping all it may for
  // plots: only the latest keeps what a plot could read.
  constexpr int kRounds = 8;
  all.push_back({"WideTracesOpenedAndClosedAgainAndAgain",
                 repeated(
                     [](int) {
                       return "trace null0.csv 500" + numeric_names(0, 39) +
                              "\nrun 60000000\ntrace off\n";
                     },
                     kRounds) +
                     "plot p.png V\n",
                 100 + Trace::kMaxKeptValues * 8.0 * 2 / (1 << 20), 300, 0});

  // Many wide traces open at once: together they keep a bounded count.
  all.push_back({"ManyWideTracesAtOnce",
                 repeated(
                     [](int i) {
                       return "trace null" + std::to_string(i) + ".csv 500" +
                              numeric_names(i * 4, 39) + "\n";
                     },
                     kRounds) +
                     "run 60000000\nplot p.png V\n",
                 100 + Trace::kMaxKeptValuesInAll * 8.0 * 2 / (1 << 20), 300, 0});
  return all;
}

// Named pipes null0.csv, null1.csv, ... whose rows are read and dropped: distinct files to
// trace to, with nothing written to the disk.
class Drains {
 public:
  Drains(const fs::path& folder, int count) {
    for (int i = 0; i < count; ++i) {
      const fs::path pipe = folder / ("null" + std::to_string(i) + ".csv");
      if (::mkfifo(pipe.c_str(), 0600) != 0) continue;
      const pid_t reader = ::fork();
      if (reader == 0) {
        // Opened for writing too, so that it never sees an end between two writers.
        const int fd = ::open(pipe.c_str(), O_RDWR);
        char buffer[65536];
        while (fd >= 0 && ::read(fd, buffer, sizeof buffer) >= 0) {
        }
        ::_exit(0);
      }
      readers_.push_back(reader);
    }
  }
  ~Drains() {
    for (const pid_t reader : readers_) {
      ::kill(reader, SIGKILL);
      ::waitpid(reader, nullptr, 0);
    }
  }
  Drains(const Drains&) = delete;
  Drains& operator=(const Drains&) = delete;

 private:
  std::vector<pid_t> readers_;
};

class Bounded : public ::testing::TestWithParam<Shape> {};

TEST_P(Bounded, StaysUnderItsPeakAndEndsInItsTime) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "peaks and times are those of the Release build";
#endif
  const Shape& s = GetParam();
  const testing::ScratchFolder dir{"flightdeck-bounds"};
  ASSERT_TRUE(dir.made());
  std::ofstream(dir / "script.fds", std::ios::binary) << s.script;
  // Traces write their rows to nowhere: their files are not what is measured.
  const Drains drains(dir.path(), 16);
  const testing::MeasuredRun r =
      testing::run_measured(dir.path(), {FD_BATCH_EXE, "script.fds"}, {"LC_ALL=C"});
  ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.err.substr(0, 2000);
  EXPECT_EQ(r.status, s.status) << r.err.substr(0, 2000);
  EXPECT_LT(r.peak_mb, s.peak_mb) << s.name;
  EXPECT_LT(r.seconds, s.seconds) << s.name;
  std::cout << s.name << ": peak " << r.peak_mb << " MB, " << r.seconds << " s\n";
  if (s.check) s.check(r, dir.path());
}

INSTANTIATE_TEST_SUITE_P(Scripts, Bounded, ::testing::ValuesIn(shapes()),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace fd
