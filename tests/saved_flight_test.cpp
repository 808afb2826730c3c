#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>

#include "core/state_fields.h"
#include "deck/flight_file.h"
#include "deck/flight_format.h"
#include "deck/restart.h"
#include "deck/startup.h"
#include "panel/model/controls.h"
#include "script/script_runner.h"
#include "tests/support/files.h"
#include "tests/support/in_process_script.h"
#include "tests/support/state_text.h"

namespace fd {
namespace {

using testing::Outcome;
using testing::read_file;
using testing::run;

namespace fs = std::filesystem;

void write_all(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string flight_text(const Sim& sim) {
  std::ostringstream out;
  write_flight(out, capture_flight(sim));
  return out.str();
}

// ---- Saved, opened and flown on equals flown straight through -------------------------------

struct SplitCase {
  const char* name;
  const char* setup;  // batch lines before the split
  int split_ms;       // further time to the split
  int after_ms;
  std::function<bool(const Sim&)> at_split;  // what makes this moment the one meant
};

class SplitRun : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRun, SavedThenOpenedEqualsStraightThrough) {
  const SplitCase& c = GetParam();
  const testing::ScratchFolder dir{"flightdeck-flight"};
  const std::string at_split = (dir / "split.flight").string();
  const std::string straight_end = (dir / "straight.flight").string();
  const std::string resumed_end = (dir / "resumed.flight").string();
  const std::string setup = std::string(c.setup) + "run " + std::to_string(c.split_ms) + "\n";

  const Outcome straight =
      run(setup + "run " + std::to_string(c.after_ms) + "\ndump\nsave " + straight_end + "\n");
  const Outcome first = run(setup + "save " + at_split + "\n");
  const Outcome second = run("load " + at_split + "\nrun " + std::to_string(c.after_ms) +
                             "\ndump\nsave " + resumed_end + "\n");
  ASSERT_EQ(straight.status, 0) << straight.err;
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;

  Sim sim;
  form_load(sim);
  form_activate(sim);
  ASSERT_EQ(open_flight(sim, at_split), "");
  EXPECT_TRUE(c.at_split(sim)) << "the split is not at the moment meant";

  EXPECT_EQ(second.out, straight.out);
  // Every control and timer as well, not only what the dump shows.
  EXPECT_EQ(read_file(resumed_end), read_file(straight_end));
}

const char* const kInBeam =
    "set drogaX -59.5\nset drogaY -103.5\nset wysokosc 800\nset kurs 270\n"
    "scroll VScroll1 270\nclick Okno_wyswietlania 4\n";

INSTANTIATE_TEST_SUITE_P(
    Moments, SplitRun,
    ::testing::Values(
        SplitCase{"JustAfterStart", "", 1, 7000,
                  [](const Sim& s) { return s.p.timers.now() == 1; }},
        SplitCase{"MidTurn", "scroll VScroll1 270\n", 5000, 20000,
                  [](const Sim& s) { return s.s.dk != 0 && s.s.kurs > 180 && s.s.kurs < 270; }},
        SplitCase{"InTheBeam", kInBeam, 2000, 10000,
                  [](const Sim& s) {
                    return s.s.stan_wiazki_ILS == Beam::Active &&
                           s.s.stan_auto_reg_ILS_wysokosci == Mode::Auto;
                  }},
        SplitCase{"FlapsMoving", "click Okno_wyswietlania 20\n", 1250, 8000,
                  [](const Sim& s) {
                    return s.p.timers.enabled(ctl::kFlapTimer) && s.s.klapy > 0 && s.s.klapy < 40;
                  }},
        SplitCase{
            "RollTimerHeld", "press Etykietka 5\n", 1230, 3000,
            [](const Sim& s) { return s.p.timers.enabled(ctl::kRollRightTimer) && s.s.dk != 0; }},
        SplitCase{"SlowTick", "click Label1\n", 4700, 9000,
                  [](const Sim& s) { return s.p.timers.interval(ctl::kMainTickTimer) == 3000; }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Every variable kept ----------------------------------------------------------------------

TEST(SavedFlight, KeepsEveryStateVariableAndDiagnosticsRow) {
  // Each variable and row gets a value of its own, so that a variable the file misses, or one
  // read into another's place, shows.
  Sim from;
  form_load(from);
  form_activate(from);
  int n = 0;
  for (const StateField& f : state_fields()) {
    testing::set_distinct(from.s, f, ++n);
  }
  for (DiagTable* table : {&from.s.diag_left, &from.s.diag_right})
    for (DiagRow& row : *table) {
      ++n;
      row = {"row " + std::to_string(n), n + 0.5, n % 2 ? "0.0" : "#0"};
    }
  const std::string text = flight_text(from);
  for (const StateField& f : state_fields()) {
    const std::string line = "\n" + std::string(f.name) + "=";
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << f.name << " is not saved";
    EXPECT_EQ(text.find(line, at + 1), std::string::npos) << f.name << " is saved twice";
  }

  Sim to;
  FlightRecord read = capture_flight(to);
  std::istringstream in(text);
  ASSERT_EQ(read_flight(in, read), "");
  for (const StateField& f : state_fields()) {
    EXPECT_EQ(testing::field_text(read.s, f), testing::field_text(from.s, f)) << f.name;
  }
  for (std::size_t r = 0; r < std::tuple_size_v<DiagTable>; ++r) {
    for (const auto& [got, want] : {std::pair{&read.s.diag_left[r], &from.s.diag_left[r]},
                                    std::pair{&read.s.diag_right[r], &from.s.diag_right[r]}}) {
      EXPECT_EQ(got->label, want->label) << r;
      EXPECT_EQ(got->number, want->number) << r;
      EXPECT_EQ(got->pattern, want->pattern) << r;
    }
  }
}

// ---- Refused files ----------------------------------------------------------------------------

// A good saved flight, changed.
std::string good_flight() {
  Sim sim;
  form_load(sim);
  form_activate(sim);
  sim.p.timers.advance(3000);
  return flight_text(sim);
}

std::string replace_line(std::string text, const std::string& start, const std::string& line) {
  const std::size_t at = text.find("\n" + start) + 1;
  const std::size_t end = text.find('\n', at);
  return text.replace(at, end - at, line);
}

struct BadFile {
  const char* name;
  std::function<std::string(const std::string&)> make;  // from a good file's text
  const char* reason;
};

class RefusedFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(RefusedFile, IsRefusedWithItsReasonAndTheFlightUntouched) {
  const BadFile& c = GetParam();
  const testing::ScratchFolder dir{"flightdeck-flight"};
  const fs::path path = dir / "bad.flight";
  write_all(path, c.make(good_flight()));

  Sim sim;
  form_load(sim);
  form_activate(sim);
  sim.p.timers.advance(1500);
  const std::string before = flight_text(sim);
  const std::string error = open_flight(sim, path.string());
  EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
  EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  EXPECT_EQ(flight_text(sim), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    ::testing::Values(
        BadFile{"Empty", [](const std::string&) { return std::string(); }, "empty file"},
        BadFile{"HeaderOnly", [](const std::string& t) { return t.substr(0, t.find('\n') + 1); },
                "truncated"},
        BadFile{"TruncatedInTheState",
                [](const std::string& t) { return t.substr(0, t.find("wysokosc=")); }, "truncated"},
        BadFile{"TruncatedInALine",
                [](const std::string& t) { return t.substr(0, t.find("Form1.caption") + 6); },
                "truncated"},
        BadFile{"TruncatedInTheLastLine",
                [](const std::string& t) { return t.substr(0, t.size() - 3); }, "truncated"},
        BadFile{"LineMissing",
                [](const std::string& t) {
                  std::string s = t;
                  const std::size_t at = s.find("\nVScroll4.value=") + 1;
                  return s.erase(at, s.find('\n', at) + 1 - at);
                },
                "missing VScroll4.value"},
        BadFile{"OtherVersion",
                [](const std::string& t) { return "flightdeck-flight 2" + t.substr(t.find('\n')); },
                "format version 2"},
        BadFile{"NotASavedFlight",
                [](const std::string&) { return std::string("run 1000\ndump\n"); },
                "not a saved flight"},
        BadFile{"TextInANumber",
                [](const std::string& t) { return replace_line(t, "wysokosc=", "wysokosc=high"); },
                "wysokosc: not a number"},
        BadFile{"NumberNotFinite",
                [](const std::string& t) { return replace_line(t, "V=", "V=inf"); },
                "V: not a finite number"},
        BadFile{"NumberInAText",
                [](const std::string& t) {
                  return replace_line(t, "stan_auto_reg_kursu=", "stan_auto_reg_kursu=3");
                },
                "stan_auto_reg_kursu: not a quoted text"},
        BadFile{"UnknownName", [](const std::string& t) { return replace_line(t, "V=", "Vmax=1"); },
                "unknown name Vmax"},
        BadFile{"GivenTwice", [](const std::string& t) { return replace_line(t, "a=", "V=1"); },
                "V is given twice"},
        BadFile{"BarValueOutsideItsRange",
                [](const std::string& t) {
                  return replace_line(t, "VScroll4.value=", "VScroll4.value=30000");
                },
                "VScroll4.value lies outside"},
        BadFile{"TimerDueInThePast",
                [](const std::string& t) { return replace_line(t, "Timer2.due=", "Timer2.due=5"); },
                "Timer2.due lies before the time"},
        BadFile{"TextAfterTheEnd", [](const std::string& t) { return t + "V=1\n"; },
                "text after the end line"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedFile, FolderMissingAndUnreadableFilesAreRefused) {
  const testing::ScratchFolder dir{"flightdeck-flight"};
  Sim sim;
  form_load(sim);
  form_activate(sim);
  const std::string before = flight_text(sim);
  struct Case {
    std::string path;
    const char* reason;
  };
  for (const Case& c : {Case{dir.path().string(), "is a folder"},
                        Case{(dir / "none.flight").string(), "No such file"},
                        // Opens, but no byte of it can be read.
                        Case{"/proc/self/mem", "cannot be read"}}) {
    const std::string error = open_flight(sim, c.path);
    EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(flight_text(sim), before) << c.path;
  }
}

TEST(RefusedFile, AFileWithoutReadPermissionIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  const testing::ScratchFolder dir{"flightdeck-flight"};
  const fs::path path = dir / "locked.flight";
  write_all(path, good_flight());
  fs::permissions(path, fs::perms::none);
  Sim sim;
  const std::string error = open_flight(sim, path.string());
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
}

TEST(BatchFlight, ARefusedLoadIsALineErrorAndTheFlightGoesOn) {
  const testing::ScratchFolder dir{"flightdeck-flight"};
  const std::string path = (dir / "bad.flight").string();
  write_all(path, "flightdeck-flight 1\nV=1\n");
  const Outcome o = run("run 1000\nprint time\nload " + path + "\nprint time\n");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "time=1000\n");
  EXPECT_EQ(o.err, "flightdeck-batch: line 3: " + path + ": truncated (no end line)\n");
}

// ---- Saving -----------------------------------------------------------------------------------

TEST(SaveFlight, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  const testing::ScratchFolder dir{"flightdeck-flight"};
  const fs::path path = dir / "one.flight";
  write_all(path, "an older file\n");
  Sim sim;
  form_load(sim);
  form_activate(sim);
  sim.p.timers.advance(2000);
  ASSERT_EQ(save_flight(sim, path.string()), "");
  EXPECT_EQ(read_file(path), flight_text(sim));
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(SaveFlight, AFileThatCannotBeWrittenIsNamedInTheError) {
  const testing::ScratchFolder dir{"flightdeck-flight"};
  Sim sim;
  for (const std::string& path :
       {(dir / "no-such-folder" / "x.flight").string(), dir.path().string()}) {
    const std::string error = save_flight(sim, path);
    EXPECT_EQ(error.rfind(path + ": cannot save: ", 0), 0u) << error;
  }
}

// ---- Restart ---------------------------------------------------------------------------------

TEST(Restart, GivesTheFlightAFreshLaunchGives) {
  for (const char* preset : {"", " 0", " 4", " 9"}) {
    const Outcome fresh =
        run(std::string(*preset ? "click gotowy_zestaw" : "#") + preset + "\nrun 30000\ndump\n");
    const Outcome again =
        run("scroll VScroll1 90\nclick Okno_wyswietlania 20\npress Etykietka 6\nclick Label1\n"
            "run 12345\nrestart" +
            std::string(preset) + "\nrun 30000\ndump\n");
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, fresh.out) << "restart" << preset;
  }
}

TEST(Restart, KeepsTheControlsBoundToTheState) {
  Sim sim;
  form_load(sim);
  form_activate(sim);
  sim.p.timers.advance(5000);
  restart_flight(sim, 2);
  sim.s.predkosc_wartosc_zadana = 500;
  EXPECT_EQ(sim.s.predkosc_wartosc_zadana, 500);
  EXPECT_EQ(sim.p.timers.now(), 0);
  sim.p.timers.advance(500);
  EXPECT_EQ(sim.p.timers.now(), 500);
}

}  // namespace
}  // namespace fd
