/*
 * Checks saved flights end to end. A flight saved at a moment and reopened flies on exactly as one
 * flown straight through. Every state variable and diagnostics row comes back from the text.
 * Damaged, oversized, unreadable or special files are refused with a short, printable reason, and
 * the open flight is left as it was. Saving replaces the file whole and keeps a replaced file's
 * permissions. It refuses pipes, links and folders, and names temporary files left by a save that
 * did not finish. Restart gives what a fresh launch gives. Most tests build flights with form_load
 * then form_activate, or run batch scripts in process through testing::run.
 */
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
#include "core/text_codec.h"
#include "deck/startup.h"
#include "core/user_file.h"
#include "flights/flight_file.h"
#include "flights/flight_format.h"
#include "flights/restart.h"
#include "panel/model/controls.h"
#include "script/script_runner.h"
#include "tests/support/files.h"
#include "tests/support/in_process_script.h"
#include "tests/support/saved_flights.h"
#include "tests/support/state_text.h"

namespace fd {
namespace {

using testing::flight_text;
using testing::FlightEnd;
using testing::kIntoTheBeam;
using testing::Outcome;
using testing::read_file;
using testing::run;

namespace fs = std::filesystem;

// Binary mode writes the bytes as given, with no line-end translation. The temporary stream is
// flushed and closed at the end of the statement.
void write_all(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// ---- Saved, opened and flown on equals flown straight through -------------------------------

struct SplitCase {
  const char* name;
  // Batch lines flown before the split; split_ms is then added as a "run" line.
  const char* setup;  // batch lines before the split
  int split_ms;       // further time to the split
  int after_ms;
  // Guards against a case that passes only because its split fell somewhere uninteresting.
  std::function<bool(const Sim&)> at_split;  // what makes this moment the one meant
};

class SplitRun : public ::testing::TestWithParam<SplitCase> {};

// Three flights share one SplitFlight: one saved at the split, one flown straight through it, and
// one started from the loaded moment. The last two must end alike.
TEST_P(SplitRun, SavedThenOpenedEqualsStraightThrough) {
  const SplitCase& c = GetParam();
  testing::SplitFlight flight{"flightdeck-flight"};
  const std::string to_split = std::string(c.setup) + "run " + std::to_string(c.split_ms) + "\n";
  const std::string on = "run " + std::to_string(c.after_ms) + "\ndump\n";

  const Outcome saved = flight.save_moment(to_split);
  const FlightEnd straight = flight.fly(to_split + on);
  const FlightEnd resumed = flight.fly(flight.load_moment() + on);
  ASSERT_EQ(saved.status, 0) << saved.err;
  ASSERT_EQ(straight.outcome.status, 0) << straight.outcome.err;
  ASSERT_EQ(resumed.outcome.status, 0) << resumed.outcome.err;

  Sim sim;
  // Opening the saved moment in a fresh Sim lets the case's predicate check the state at the split
  // itself.
  ASSERT_EQ(flight.open_moment(sim), "");
  EXPECT_TRUE(c.at_split(sim)) << "the split is not at the moment meant";

  EXPECT_EQ(resumed.outcome.out, straight.outcome.out);
  // Every control and timer as well, not only what the dump shows.
  EXPECT_EQ(resumed.saved, straight.saved);
}

// GoogleTest's macro declares locals of its own (`info`, `t`) around the cases and names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
INSTANTIATE_TEST_SUITE_P(
    Moments, SplitRun,
    ::testing::Values(
        SplitCase{"JustAfterStart", "", 1, 7000,
                  [](const Sim& s) { return s.p.timers.now() == 1; }},
        SplitCase{"MidTurn", "scroll VScroll1 270\n", 5000, 20000,
                  [](const Sim& s) { return s.s.dk != 0 && s.s.kurs > 180 && s.s.kurs < 270; }},
        SplitCase{"InTheBeam", kIntoTheBeam.c_str(), 2000, 10000,
                  [](const Sim& s) {
                    // In the beam with the ILS mode on Auto, so the saved moment carries the ILS
                    // state.
                    return s.s.stan_wiazki_ILS == Beam::Active &&
                           s.s.stan_auto_reg_ILS_wysokosci == Mode::Auto;
                  }},
        SplitCase{"FlapsMoving", "click Okno_wyswietlania 20\n", 1250, 8000,
                  [](const Sim& s) {
                    // The timer running with klapy strictly between 0 and 40 means the flaps are
                    // caught mid-travel.
                    return s.p.timers.enabled(ctl::kFlapTimer) && s.s.klapy > 0 && s.s.klapy < 40;
                  }},
        SplitCase{
            "RollTimerHeld", "press Etykietka 5\n", 1230, 3000,
            [](const Sim& s) { return s.p.timers.enabled(ctl::kRollRightTimer) && s.s.dk != 0; }},
        SplitCase{"SlowTick", "click Label1\n", 4700, 9000,
                  [](const Sim& s) { return s.p.timers.interval(ctl::kMainTickTimer) == 3000; }}),
    [](const auto& info) { return std::string(info.param.name); });
#pragma GCC diagnostic pop

// ---- Every variable kept ----------------------------------------------------------------------

TEST(SavedFlight, KeepsEveryStateVariableAndDiagnosticsRow) {
  // Each variable and row gets a value of its own, so that a variable the file misses, or one
  // read into another's place, shows.
  Sim from;
  form_load(from);
  form_activate(from);
  int n = 0;
  for (const StateField& f : state_fields()) {
    // set_distinct gives field n a value of its own from the counter, so two fields swapped on
    // reading show up.
    testing::set_distinct(from.s, f, ++n);
  }
  for (DiagTable* table : {&from.s.diag_left, &from.s.diag_right})
    for (DiagRow& row : *table) {
      ++n;
      // The counter goes on across both tables. Patterns alternate between "0.0" and "#0", so a
      // mixed-up row shows in its label, number or pattern.
      row = {"row " + std::to_string(n), n + 0.5, n % 2 ? "0.0" : "#0"};
    }
  const std::string text = flight_text(from);
  for (const StateField& f : state_fields()) {
    // The leading newline anchors the name to the start of a line. Without it, "a=" would also be
    // found at the end of the line "Vpionowa=".
    const std::string line = "\n" + std::string(f.name) + "=";
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << f.name << " is not saved";
    // A second match after the first would mean the field is written twice.
    EXPECT_EQ(text.find(line, at + 1), std::string::npos) << f.name << " is saved twice";
  }

  Sim to;
  // The record to read into comes from a fresh Sim; read_flight returns an empty string on
  // success.
  FlightRecord read = capture_flight(to);
  ASSERT_EQ(read_flight(text, read), "");
  for (const StateField& f : state_fields()) {
    EXPECT_EQ(testing::field_text(read.s, f), testing::field_text(from.s, f)) << f.name;
  }
  // Both tables have the same fixed size, given by std::tuple_size_v of DiagTable.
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
  // Three seconds in, so the time is not zero. This lets Timer2.due=5 lie before the time, as
  // TimerDueInThePast needs.
  sim.p.timers.advance(3000);
  return flight_text(sim);
}

// Replaces the first line that begins with start after the header, up to but not including its
// newline. The search for "\n" + start keeps the header line from matching.
std::string replace_line(std::string text, const std::string& start, const std::string& line) {
  const std::size_t at = text.find("\n" + start) + 1;
  const std::size_t end = text.find('\n', at);
  return text.replace(at, end - at, line);
}

struct BadFile {
  const char* name;
  // Turns a good file's text into the bad one.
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
  // This flight is at 1500 ms, not the file's 3000 ms, so a file even partly applied would change
  // flight_text.
  sim.p.timers.advance(1500);
  const std::string before = flight_text(sim);
  const std::string error = open_flight(sim, path.string());
  // An rfind at position 0 that returns 0 is a starts-with test: the error opens with the path.
  EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
  EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  EXPECT_EQ(flight_text(sim), before);
}

// GoogleTest's macro declares locals of its own (`info`, `t`) around the cases and names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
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
                  // The line is removed with its newline, leaving no blank line in its place.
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
                  // A field written as a quoted text, given a bare number.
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
                "text after the end line"},
        // What a file declares is bounded: a clock a century of flight fits in, pictures and a
        // window no larger than the panel could use, texts of a sensible length.
        BadFile{"ClockBeyondACentury",
                [](const std::string& t) {
                  // The time is set 1000 below the int64 maximum, and every timer is made due
                  // later, so no "due lies before the time" error comes first. The allowed end,
                  // 3155760000000, is 36525 days in milliseconds.
                  std::string s = replace_line(t, "time=", "time=9223372036854774807");
                  for (int n = Scheduler::kFirst; n <= Scheduler::kLast; ++n) {
                    const std::string due = "Timer" + std::to_string(n) + ".due=";
                    s = replace_line(s, due, due + "9223372036854775000");
                  }
                  return s;
                },
                "time: out of range 0 to 3155760000000"},
        BadFile{"TimerDueBeyondTheClock",
                [](const std::string& t) {
                  // A due time still inside int64 but beyond the clock's range.
                  return replace_line(t, "Timer2.due=", "Timer2.due=9223372036854775000");
                },
                "Timer2.due: out of range"},
        BadFile{"TimerFiringEveryMillisecond",
                [](const std::string& t) {
                  // A 1 ms interval, below the least of 100.
                  return replace_line(t, "Timer8.interval=", "Timer8.interval=1");
                },
                "Timer8.interval: out of range 100 to 3600000"},
        BadFile{"HugePicture",
                [](const std::string& t) {
                  // Both sides are made too large; the message names the width.
                  const std::string s = replace_line(t, "Picture5.width=", "Picture5.width=16384");
                  return replace_line(s, "Picture5.height=", "Picture5.height=16384");
                },
                "Picture5.width: out of range 0 to 2048"},
        BadFile{"HugeWindow",
                [](const std::string& t) {
                  // The int maximum, far beyond the 61440 allowed.
                  return replace_line(t, "Form1.width=", "Form1.width=2147483647");
                },
                "Form1.width: out of range 0 to 61440"},
        BadFile{"HugeFont",
                [](const std::string& t) {
                  return replace_line(t, "Label1.font_size=", "Label1.font_size=1e300");
                },
                "Label1.font_size: out of range 1 to 200"},
        BadFile{"PictureScaleBeyondAnyPixel",
                [](const std::string& t) {
                  // 5e-324, the smallest positive double, is above zero yet below the least
                  // nonzero scale of 0.001.
                  return replace_line(t, "Picture3.scale_width=", "Picture3.scale_width=5e-324");
                },
                "Picture3 has a scale of 0 (none) or 0.001 to 1e6 units"},
        BadFile{"LongText",
                [](const std::string& t) {
                  // 2000 bytes of text against a limit of 1024.
                  return replace_line(t, "zadanie_kursu=",
                                      "zadanie_kursu=\"" + std::string(2000, 'x') + "\"");
                },
                "zadanie_kursu: a text of 2000 bytes, more than the 1024"},
        // Values that would make the model non-finite.
        BadFile{"AltitudeNoAirFitHolds",
                [](const std::string& t) { return replace_line(t, "wysokosc=", "wysokosc=1e308"); },
                "wysokosc: out of range -1e15 to 1e15: 1e308"},
        BadFile{"NegativeFlaps",
                [](const std::string& t) { return replace_line(t, "klapy=", "klapy=-1e15"); },
                "klapy: out of range 0 to 40: -1e15"},
        BadFile{"TinyIntegralTime",
                [](const std::string& t) {
                  // A positive Ti far below the least of 1.
                  return replace_line(t, "Ti_regulatora_kursu=", "Ti_regulatora_kursu=5e-324");
                },
                "Ti_regulatora_kursu: out of range 1 to 1e15"}),
    [](const auto& info) { return std::string(info.param.name); });
#pragma GCC diagnostic pop

TEST(RefusedFile, MessagesShowTheFileShortAndSafeToPrint) {
  // A 20 MB line, a terminal's escape sequence, a NUL: the message is one short printable line.
  const testing::ScratchFolder dir{"flightdeck-flight"};
  // A path with a newline and a terminal escape in it, so the message's excerpt of the path must
  // escape both.
  const fs::path path = dir / "bad\nname\x1b[2J.flight";
  struct Case {
    std::string start;
    std::string line;
    std::string shown;
  };
  // Large, but within what a saved flight may hold.
  const std::string huge(10 * 1024 * 1024, 'V');
  // The 10 MiB name is cut to kExcerptBytes characters plus "..." and its length, 10485760 = 10 ×
  // 1024 × 1024. Control bytes show as \x escapes. The four-argument string keeps the NUL that a
  // plain literal would end at.
  for (const Case& c :
       {Case{"V=", huge + "=1",
             "unknown name " + std::string(kExcerptBytes, 'V') + "... (10485760 bytes)"},
        Case{"V=", "\x1b]0;owned\x07=1", "unknown name \\x1b]0;owned\\x07"},
        Case{"V=", std::string("V\0=1", 4), "unknown name V\\x00"},
        Case{"wysokosc=", "wysokosc=\x1b[31m" + huge, "wysokosc: not a number: \"\\x1b[31m"}}) {
    write_all(path, replace_line(good_flight(), c.start, c.line));
    Sim sim;
    const std::string error = open_flight(sim, path.string());
    SCOPED_TRACE(error.substr(0, 200));
    // However large the bad line, the whole message stays under 600 bytes.
    EXPECT_LT(error.size(), 600u);
    EXPECT_NE(error.find(c.shown), std::string::npos);
    // The path is shown through excerpt too, followed by the line number.
    EXPECT_EQ(error.rfind(excerpt(path.string()) + ": line ", 0), 0u);
    // No byte below 0x20: no newline, escape or NUL reaches the message. Bytes from 0x80 up are
    // not checked here.
    for (const char ch : error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20);
  }
}

TEST(SavedFlight, ReadsCrlfLineEndsAndAByteOrderMarkAsScriptsDo) {
  const std::string good = good_flight();
  std::string crlf;
  // Each "\n" becomes "\r\n", giving CRLF line ends.
  for (const char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // CRLF alone, a byte order mark alone, and both together.
  for (const std::string& text : {crlf, "\xEF\xBB\xBF" + good, "\xEF\xBB\xBF" + crlf}) {
    Sim sim;
    FlightRecord crlf_read = capture_flight(sim);
    FlightRecord plain_read = capture_flight(sim);
    ASSERT_EQ(read_flight(text, crlf_read), "");
    ASSERT_EQ(read_flight(good, plain_read), "");
    Sim a;
    Sim b;
    apply_flight(a, crlf_read);
    apply_flight(b, plain_read);
    // Each read is applied to a fresh Sim, and both must give the same flight text.
    EXPECT_EQ(flight_text(a), flight_text(b));
  }
}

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
  // Each case names its reason, and the flight's text must stay as it was before the attempt.
  for (const Case& c : {Case{dir.path().string(), "is a folder"},
                        Case{(dir / "none.flight").string(), "No such file"},
                        // Opens, but no byte of it can be read.
                        Case{"/proc/self/mem", "cannot be read"},
                        // Special files are refused at once: these never end.
                        Case{"/dev/zero", "is a device, not a file"},
                        Case{"/dev/urandom", "is a device, not a file"}}) {
    const std::string error = open_flight(sim, c.path);
    EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(flight_text(sim), before) << c.path;
  }
}

TEST(RefusedFile, AFileWithoutReadPermissionIsRefused) {
  // Permissions do not stop root, so this check cannot fail the way it is meant to there.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  const testing::ScratchFolder dir{"flightdeck-flight"};
  const fs::path path = dir / "locked.flight";
  write_all(path, good_flight());
  // All permission bits are removed, so the open itself is refused.
  fs::permissions(path, fs::perms::none);
  Sim sim;
  const std::string error = open_flight(sim, path.string());
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
}

TEST(BatchFlight, ARefusedLoadIsALineErrorAndTheFlightGoesOn) {
  const testing::ScratchFolder dir{"flightdeck-flight"};
  const std::string path = (dir / "bad.flight").string();
  // A header and one line but no end line, so the file is truncated.
  write_all(path, "flightdeck-flight 1\nV=1\n");
  const Outcome o = run("run 1000\nprint time\nload " + path + "\nprint time\n");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "time=1000\n");
  // The line error gives the batch line of the load, 3, followed by the file's own reason. Output
  // holds only the print before the load.
  EXPECT_EQ(o.err, "flightdeck-batch: <stdin>:3: " + path + ": truncated (no end line)\n");
}

TEST(BatchFlight, ATextWithALineBreakPrintsOnOneLine) {
  const testing::ScratchFolder dir{"flightdeck-flight"};
  const std::string path = (dir / "text.flight").string();
  // The raw string writes backslash escapes into the file, not a real newline or escape byte.
  // Printing gives them back escaped on a single line.
  write_all(path, replace_line(good_flight(), "zadanie_kursu=", R"(zadanie_kursu="a\nb\x1b")"));
  const Outcome o = run("load " + path + "\nprint zadanie_kursu V\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(testing::lines_of(o.out).size(), 2u) << o.out;
  EXPECT_EQ(testing::lines_of(o.out)[0], R"(zadanie_kursu="a\nb\x1b")");
}

TEST(BatchFlight, TheClockStopsAtTheEndOfACentury) {
  // A flight saved ten seconds before the clock's end: a run past it is a line error, not a hang.
  constexpr std::int64_t kEnd = 36525LL * 24 * 3600 * 1000;
  const testing::ScratchFolder dir{"flightdeck-flight"};
  const std::string path = (dir / "late.flight").string();
  std::string text = good_flight();
  // Ten seconds before the end. Every timer is due at kEnd - 9900, after the time, so the file is
  // accepted.
  text = replace_line(text, "time=", "time=" + std::to_string(kEnd - 10'000));
  for (int n = Scheduler::kFirst; n <= Scheduler::kLast; ++n) {
    const std::string due = "Timer" + std::to_string(n) + ".due=";
    text = replace_line(text, due, due + std::to_string(kEnd - 9'900));
  }
  write_all(path, text);
  const Outcome o = run("load " + path + "\nrun 10000\nprint time\nrun 1\nprint time\n");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "time=" + std::to_string(kEnd) + "\n");
  EXPECT_EQ(o.err,
            "flightdeck-batch: <stdin>:4: the clock would pass its end, a century of flight (" +
                std::to_string(kEnd) + " ms)\n");
}

// ---- Saving -----------------------------------------------------------------------------------

TEST(SaveFlight, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  const testing::ScratchFolder dir{"flightdeck-flight"};
  const fs::path path = dir / "one.flight";
  // An older file already holds the name, so the save must replace it.
  write_all(path, "an older file\n");
  Sim sim;
  form_load(sim);
  form_activate(sim);
  sim.p.timers.advance(2000);
  ASSERT_EQ(save_flight(sim, path.string()), "");
  EXPECT_EQ(read_file(path), flight_text(sim));
  int files = 0;
  // Only the flight itself is left in the folder, with no temporary file beside it.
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

// lstat reports a link's own mode, not its target's. If lstat fails, the zero-initialised struct
// gives a mode of 0.
mode_t mode_of(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode;
}

TEST(SaveFlight, KeepsAReplacedFilesPermissionsAndGivesANewOneTheUmasks) {
  const testing::ScratchFolder dir{"flightdeck-flight"};
  Sim sim;
  form_load(sim);
  form_activate(sim);
  // A private flight saved again stays private.
  const fs::path kept = dir / "private.flight";
  write_all(kept, "old\n");
  ::chmod(kept.c_str(), 0600);
  ASSERT_EQ(save_flight(sim, kept.string()), "");
  // Masking with 07777 keeps the permission and special bits and drops the file-type bits.
  EXPECT_EQ(mode_of(kept) & 07777, 0600u);
  ::chmod(kept.c_str(), 0640);
  ASSERT_EQ(save_flight(sim, kept.string()), "");
  EXPECT_EQ(mode_of(kept) & 07777, 0640u);
  // A new file as the user's umask makes any file.
  for (const mode_t umask : {mode_t{077}, mode_t{022}, mode_t{002}}) {
    const fs::path made = dir / ("new-" + std::to_string(umask) + ".flight");
    // umask is process-wide and returns the old mask, so it is restored right after the save.
    const mode_t before = ::umask(umask);
    const std::string error = save_flight(sim, made.string());
    ::umask(before);
    ASSERT_EQ(error, "");
    EXPECT_EQ(mode_of(made) & 07777, 0666 & ~umask) << "umask " << umask;
  }
}

TEST(SaveFlight, ReplacesNothingButARegularFile) {
  const testing::ScratchFolder dir{"flightdeck-flight"};
  Sim sim;
  const fs::path fifo = dir / "pipe.flight";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path target = dir / "target.flight";
  write_all(target, "the target\n");
  const fs::path link = dir / "link.flight";
  fs::create_symlink(target, link);
  const fs::path folder = dir / "folder.flight";
  fs::create_directory(folder);
  struct Case {
    fs::path path;
    const char* reason;
  };
  // A link is neither followed nor replaced: the user names the file it points to.
  for (const Case& c : {Case{fifo, "it is a named pipe; a save replaces only a regular file"},
                        Case{link, "it is a symbolic link; a save is not written through a link"},
                        Case{folder, "it is a folder; a save replaces only a regular file"}}) {
    const mode_t before = mode_of(c.path);
    const std::string error = save_flight(sim, c.path.string());
    EXPECT_EQ(error.rfind(c.path.string() + ": cannot save: " + c.reason, 0), 0u) << error;
    // Each refused target keeps its own mode, read through lstat.
    EXPECT_EQ(mode_of(c.path), before) << c.path;
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_file(target), "the target\n");
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
  // The four entries are the pipe, the target, the link and the folder.
  EXPECT_EQ(files, 4) << "a temporary file was left behind";
}

TEST(SaveFlight, NamesTemporaryFilesLeftByAnInterruptedSave) {
  const testing::ScratchFolder dir{"flightdeck-flight"};
  // Saving to a folder fails, which lets the error report the file left beside it.
  const fs::path folder = dir / "x.flight";  // a save to it fails
  fs::create_directory(folder);
  write_all(dir / "x.flight.saving-AbC123", "half a fli");
  Sim sim;
  const std::string error = save_flight(sim, folder.string());
  EXPECT_NE(error.find("left by an earlier save that did not finish"), std::string::npos) << error;
  EXPECT_NE(error.find((dir / "x.flight.saving-AbC123").string()), std::string::npos) << error;
  // The leftover file is named in the error but is still there afterwards.
  EXPECT_TRUE(fs::exists(dir / "x.flight.saving-AbC123")) << "only named, never removed";
}

// The temporary name beside a target is never longer than the folder takes: a name of 255
// bytes saves, its temporary name cut short (never inside a UTF-8 character), and a temporary
// file left by a killed save to it is still found and named.
TEST(SaveFlight, ANameAsLongAsTheFolderTakesSaves) {
  const testing::ScratchFolder dir{"flightdeck-flight"};
  Sim sim;
  form_load(sim);
  form_activate(sim);
  // "ą" is two bytes in UTF-8. The loop stops at 246 bytes, and "nn" plus ".flight" brings the
  // name to 255. This is the stem whose temporary name must be cut between characters.
  std::string polish;
  while (polish.size() + 2 <= 246) polish += "ą";
  for (const std::string& stem : {std::string(248, 'n'), polish + "nn"}) {
    const std::string name = stem + ".flight";
    ASSERT_EQ(name.size(), 255u);
    const fs::path target = dir / name;
    ASSERT_EQ(save_flight(sim, target.string()), "") << name;
    Sim reopened;
    form_load(reopened);
    form_activate(reopened);
    EXPECT_EQ(open_flight(reopened, target.string()), "");
    // After a save and an open, only the flight remains. It is removed before the next name is
    // tried.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "nothing but the flight is left";
    fs::remove(target);
  }
  // A save killed before it could remove its temporary file, then one that fails.
  const std::string name = std::string(248, 'n') + ".flight";
  // replacing_prefix gives the temporary-name prefix a save to this target uses. Adding a suffix
  // makes a leftover file it should recognise.
  const std::string left = replacing_prefix(dir.path().string(), name, ".saving-") + "AbC123";
  ASSERT_LE(left.size(), 255u);
  write_all(dir / left, "half a fli");
  // A folder at the target name makes the save fail, so the error lists the leftover file.
  fs::create_directory(dir / name);
  const std::string error = save_flight(sim, (dir / name).string());
  EXPECT_NE(error.find("left by an earlier save that did not finish"), std::string::npos) << error;
}

// ---- Restart ---------------------------------------------------------------------------------

TEST(Restart, GivesTheFlightAFreshLaunchGives) {
  for (const char* preset : {"", " 0", " 4", " 9"}) {
    // With no preset the first line is just "#" instead of a preset click.
    const Outcome fresh =
        run(std::string(*preset ? "click gotowy_zestaw" : "#") + preset + "\nrun 30000\ndump\n");
    // The flight changes course, flaps, a held label and the tick before restarting with the same
    // preset. It must then dump exactly as the fresh flight does.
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
  // After a restart, writes to the state still take, and the clock starts again from 0 and
  // advances.
  restart_flight(sim, 2);
  sim.s.predkosc_wartosc_zadana = 500;
  EXPECT_EQ(sim.s.predkosc_wartosc_zadana, 500);
  EXPECT_EQ(sim.p.timers.now(), 0);
  sim.p.timers.advance(500);
  EXPECT_EQ(sim.p.timers.now(), 500);
}

}  // namespace
}  // namespace fd
