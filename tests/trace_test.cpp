/*
 * Tests the trace command, which samples named values at a fixed virtual-time interval into a CSV
 * file. Batch scripts run through the in-process runner, and the test reads the files back. The
 * central check replays one flight twice: once traced, and once stopping to print at every row
 * time. The two runs must agree value for value. Other tests cover CSV quoting, plain headings and
 * units, concurrent traces, argument errors, one file under several spellings, and the bound on
 * numbers kept for plots. csv_fields and unprinted undo CSV quoting and print's quoting so both
 * outputs compare as plain texts.
 */
#include "names/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "deck/startup.h"
#include "deck/values.h"
#include "names/names.h"
#include "script/script_runner.h"
#include "tests/support/files.h"
#include "tests/support/in_process_script.h"

namespace fd {
namespace {

using testing::lines_of;
using testing::Outcome;
using testing::read_file;
using testing::run;

namespace fs = std::filesystem;

// One CSV row split into fields, quoted fields unquoted (RFC 4180).
std::vector<std::string> csv_fields(const std::string& row) {
  // Starts with one empty field, so an empty row gives one empty field and a trailing comma gives
  // a final empty one.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    // Inside quotes a doubled quote stands for one literal quote, and the index skips its second
    // half.
    if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      // Any other quote toggles the quoted state and is dropped, so "a,b" in quotes becomes the
      // single field a,b.
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// `print`'s text of a value without its quotes and escapes, as a CSV reader gives it back.
std::string unprinted(const std::string& printed) {
  // An unquoted print value is already what the CSV holds.
  if (printed.empty() || printed.front() != '"') return printed;
  std::string text;
  for (std::size_t i = 1; i + 1 < printed.size(); ++i) {
    if (printed[i] == '\\') ++i;
    text += printed[i];
  }
  return text;
}

// Each test gets its own scratch folder; SetUp fails the test if it could not be made, and path
// names files inside it.
class Trace : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.made()); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  testing::ScratchFolder dir_{"fd-trace"};
};

// The operator's inputs of one flight, each at a virtual time, in the batch language.
struct Input {
  // Absolute virtual time in ms, not a gap from the previous input.
  std::int64_t time;
  std::string line;
};
// Sorted by time; the scripts below turn these times into the gaps that run lines take.
const std::vector<Input> kFlight = {
    {1300, "scroll VScroll1 90"},        {2000, "click Okno_wyswietlania 20"},
    {7700, "scroll VScroll6 1500"},      {8100, "click Okno_wyswietlania 28"},
    {9000, "press Etykietka 5"},         {9750, "release Etykietka 5"},
    {15000, "click Okno_wyswietlania 4"}};

// Model values, control properties, indexed members and a diagnostic cell, space-separated as both
// trace and print take them.
const std::string kNames =
    "time V wysokosc kurs stan_auto_reg_prekosci stan_auto_regulatora_opadania VScroll3.value "
    "Okno_wyswietlania[0].caption Okno_wyswietlania[12].fore Timer3.enabled diag_left[3].value "
    "Label1.visible";

// The flight run so that it stops at `stops` (sorted), printing the names at each.
std::string printed_at(const std::vector<std::int64_t>& stops, std::int64_t trace_start) {
  // For each stop, inputs strictly before it are replayed first, then the script runs up to the
  // stop and prints. For stops 1250 and 1500, the second gives run 50 to 1300, the scroll, then
  // run 200 and print.
  std::string script = "run " + std::to_string(trace_start) + "\n";
  std::int64_t now = trace_start;
  std::size_t next_input = 0;
  for (std::int64_t stop : stops) {
    // Strict less-than keeps an input that falls on a stop until after that stop's print, the
    // order the traced run gives it.
    while (next_input < kFlight.size() && kFlight[next_input].time < stop) {
      script += "run " + std::to_string(kFlight[next_input].time - now) + "\n";
      now = kFlight[next_input].time;
      script += kFlight[next_input++].line + "\n";
    }
    // At the first stop, which equals trace_start, this writes run 0.
    script += "run " + std::to_string(stop - now) + "\nprint " + kNames + "\n";
    now = stop;
  }
  return script;
}

TEST_F(Trace, RowsShowWhatPrintShowsAfterARunEndingThere) {
  constexpr std::int64_t kStart = 750;  // the rows count from the trace line, not from 0
  constexpr std::int64_t kEvery = 250;  // half the main tick: rows fall on and between ticks
  constexpr std::int64_t kEnd = 20000;
  // The trace line comes after the first run, so its rows are counted from 750.
  std::string script = "run " + std::to_string(kStart) + "\ntrace " + path("t.csv") + " " +
                       std::to_string(kEvery) + " " + kNames + "\n";
  std::int64_t now = kStart;
  for (const Input& input : kFlight) {
    script += "run " + std::to_string(input.time - now) + "\n" + input.line + "\n";
    now = input.time;
  }
  script += "run " + std::to_string(kEnd - now) + "\n";
  const Outcome traced = run(script);
  ASSERT_EQ(traced.status, 0) << traced.err;

  const std::vector<std::string> rows = lines_of(read_file(path("t.csv")));
  std::vector<std::int64_t> stops;
  // From 750 to 20000 in steps of 250 gives 78 stops, both ends included.
  for (std::int64_t t = kStart; t <= kEnd; t += kEvery) stops.push_back(t);
  // One header line plus one row per stop, so a row is written at the very end of the last run.
  ASSERT_EQ(rows.size(), stops.size() + 1);
  // The header is the time column followed by the names, with spaces turned into commas.
  EXPECT_EQ(
      rows[0], "time," + [] {
        std::string header = kNames;
        for (char& c : header)
          if (c == ' ') c = ',';
        return header;
      }());

  // Inputs at the same instant as a row come after it: the row is the state the run left.
  const Outcome printed = run(printed_at(stops, kStart));
  ASSERT_EQ(printed.status, 0) << printed.err;
  const std::vector<std::string> prints = lines_of(printed.out);
  // The count excludes the leading time column.
  const std::size_t columns = csv_fields(rows[0]).size() - 1;
  // print writes one name=value line per name, in the order given.
  ASSERT_EQ(prints.size(), stops.size() * columns);
  for (std::size_t r = 0; r < stops.size(); ++r) {
    const std::vector<std::string> fields = csv_fields(rows[r + 1]);
    ASSERT_EQ(fields.size(), columns + 1) << rows[r + 1];
    EXPECT_EQ(fields[0], std::to_string(stops[r]));
    for (std::size_t c = 0; c < columns; ++c) {
      const std::string& line = prints[r * columns + c];
      // Takes the text after the first '=' and strips print's quoting, so a quoted caption matches
      // its CSV field.
      EXPECT_EQ(fields[c + 1], unprinted(line.substr(line.find('=') + 1)))
          << "row " << stops[r] << ", " << line;
    }
  }
}

TEST_F(Trace, ValuesAreQuotedOnlyWhereCsvNeedsIt) {
  // The set line gives the text say "hi", then, which CSV must wrap and double-quote. No run
  // follows, so only the row at time 0 is written. The empty beam state becomes an empty field,
  // the colour is wrapped for its commas, and the number and boolean stay bare.
  const Outcome o = run("set zadanie_kursu \"say \\\"hi\\\", then\"\ntrace " + path("q.csv") +
                        " 500 zadanie_kursu stan_wiazki_ILS Okno_wyswietlania[12].fore V "
                        "Timer2.enabled\n");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(read_file(path("q.csv")),
            "time,zadanie_kursu,stan_wiazki_ILS,Okno_wyswietlania[12].fore,V,Timer2.enabled\n"
            "0,\"say \"\"hi\"\", then\",,\"rgb(80,170,80)\",97.22222222222221,true\n");
}

// A plain trace heads each column by its plain name and the unit a person reads it in, and
// writes the value in that unit: the speed in km/h, as the panel shows it, everything else as
// `print` writes it.
TEST_F(Trace, APlainTraceSpeaksThePanelsWordsAndUnits) {
  const struct {
    std::string given;
    std::string heading;
    double factor;  // of the value `print` gives; 0 for a text written as it stands
  } cases[] = {
      {"wysokosc", "altitude [m]", 1},
      {"altitude", "altitude [m]", 1},
      {"V", "speed [km/h]", 3.6},
      {"speed", "speed [km/h]", 3.6},
      {"Vpozioma", "horizontal_speed [km/h]", 3.6},
      {"Vpionowa", "vertical_speed [m/s]", 1},
      {"predkosc_wartosc_zadana", "speed_setpoint [km/h]", 1},
      {"VScroll1.value", "heading_bar [deg]", 1},
      {"heading_bar.max", "heading_bar.max", 1},
      {"time", "time [ms]", 1},
      {"stan_auto_reg_prekosci", "autothrottle_mode", 0},
      {"Okno_wyswietlania[4].caption", "approach_letter", 0},
      {"diag_left[3].value", "diag_left[3].value", 0},
  };
  std::string names;
  for (const auto& c : cases) names += " " + c.given;
  // Both traces open at 3000 with the same names, one plain and one own; run 500 gives rows at
  // 3000 and 3500, so each file holds a header and two rows.
  const Outcome o = run("run 3000\ntrace plain " + path("p.csv") + " 500" + names + "\ntrace " +
                        path("o.csv") + " 500" + names + "\nrun 500\n");
  ASSERT_EQ(o.status, 0) << o.err;
  const std::vector<std::string> plain = lines_of(read_file(path("p.csv")));
  const std::vector<std::string> own = lines_of(read_file(path("o.csv")));
  ASSERT_EQ(plain.size(), 3u);
  ASSERT_EQ(own.size(), 3u);
  const std::vector<std::string> heading = csv_fields(plain[0]);
  ASSERT_EQ(heading.size(), std::size(cases) + 1);
  EXPECT_EQ(heading[0], "time [ms]");
  EXPECT_EQ(csv_fields(own[0])[1], "wysokosc");  // the own trace keeps the names as given
  for (std::size_t row = 1; row < plain.size(); ++row) {
    const std::vector<std::string> p = csv_fields(plain[row]);
    const std::vector<std::string> q = csv_fields(own[row]);
    ASSERT_EQ(p.size(), q.size());
    EXPECT_EQ(p[0], q[0]);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const auto& c = cases[i];
      EXPECT_EQ(heading[i + 1], c.heading) << c.given;
      // Factor 1 or 0 means the plain value must equal the own one. Otherwise the own value is
      // scaled and formatted by plain_value_text, so the test follows that formatting rather than
      // fixing digits.
      if (c.factor == 1 || c.factor == 0)
        EXPECT_EQ(p[i + 1], q[i + 1]) << c.given;
      else
        EXPECT_EQ(p[i + 1], plain_value_text(Value(std::stod(q[i + 1]) * c.factor))) << c.given;
    }
  }
  EXPECT_NE(plain[1], own[1]);  // the speeds differ
}

TEST_F(Trace, SeveralTracesRunAtOnceAndOffClosesThem) {
  const std::string a = path("a.csv");
  const std::string b = path("b.csv");
  const std::string c = path("c.csv");
  const Outcome o =
      run("trace " + a + " 400 time\nrun 300\ntrace " + b + " 1000 time\nrun 900\n" + "trace off " +
          a + "\ntrace " + c + " 500 time\nrun 1000\ntrace off\n" + "run 5000\n");
  ASSERT_EQ(o.status, 0) << o.err;
  // Each header is the time column followed by the traced name, which is also time here.
  EXPECT_EQ(read_file(a), "time,time\n0,0\n400,400\n800,800\n1200,1200\n");
  EXPECT_EQ(read_file(b), "time,time\n300,300\n1300,1300\n");
  EXPECT_EQ(read_file(c), "time,time\n1200,1200\n1700,1700\n2200,2200\n");
}

TEST_F(Trace, BadArgumentsAreLineErrors) {
  const std::string ok = path("ok.csv");
  // A folder named like a CSV file passes the extension check, so only opening it for writing
  // fails.
  fs::create_directory(dir_ / "folder.csv");
  // The plot errors appear here too: the window-build refusal is expected only for a valid plot,
  // so these argument errors are reported first.
  const struct {
    std::string script;
    std::string reason;
  } cases[] = {
      {"trace\n", "missing file name"},
      {"trace " + ok + "\n", "missing interval"},
      {"trace " + ok + " 100\n", "missing name"},
      {"trace " + ok + " 100 nothing\n", "unknown name nothing"},
      {"trace " + ok + " 100 V Okno_wyswietlania[26].caption\n", "no member 26"},
      {"trace " + ok + " 0 V\n", "from 1 to"},
      {"trace " + ok + " -5 V\n", "from 1 to"},
      {"trace " + ok + " 0.5 V\n", "whole number"},
      {"trace " + path("no/such/folder/t.csv") + " 100 V\n", "cannot write"},
      {"trace " + path("folder.csv") + " 100 V\n", "cannot write"},
      {"trace " + path("t.txt") + " 100 V\n", "a .csv file"},
      {"trace " + ok + " 100 V\ntrace " + ok + " 50 kurs\n", "already writing"},
      {"trace plain\n", "missing file name"},
      {"trace plain " + ok + " 100\n", "missing name"},
      {"trace plain " + ok + " 100 nothing\n", "unknown name nothing"},
      {"trace plain " + path("t.txt") + " 100 V\n", "a .csv file"},
      {"trace off " + ok + "\n", "no trace open"},
      {"trace off " + ok + " extra\n", "extra argument"},
      {"plot " + path("p.png") + "\n", "missing name"},
      {"plot " + path("p.png") + " V\n", "V is not traced"},
      {"trace " + ok + " 100 stan_wiazki_ILS\nplot " + path("p.png") + " stan_wiazki_ILS\n",
       "not a number"},
      {"trace " + ok + " 100 V\nplot " + path("p.gif") + " V\n", "a .png or .svg file"},
      {"trace " + ok + " 100 V\nplot " + path("p.png") + " V /\n", "between two charts"},
      {"trace " + ok + " 100 V\nplot " + path("p.png") + " / V\n", "between two charts"},
      {"trace " + ok + " 100 V\nplot " + path("p.png") + " nothing\n", "unknown name"},
  };
  for (const auto& c : cases) {
    const Outcome o = run(c.script);
    EXPECT_EQ(o.status, 2) << c.script;
    // The error must name the script's last line, counted from 1, so a fault on the second of two
    // lines points there.
    const std::string where = "<stdin>:" + std::to_string(lines_of(c.script).size()) + ": ";
    EXPECT_NE(o.err.find(where), std::string::npos) << c.script << " -> " << o.err;
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << c.script << " -> " << o.err;
  }
}

TEST_F(Trace, PlotWithoutTheWindowSaysSoButTraceWorks) {
  // Only the plot fails, with status 2, and the trace still holds its header and rows at 0, 500
  // and 1000; the failure does not undo earlier lines.
  const Outcome o =
      run("trace " + path("t.csv") + " 500 V\nrun 1000\nplot " + path("p.png") + " V\n");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "flightdeck-batch: <stdin>:3: plot needs the window build\n");
  EXPECT_EQ(lines_of(read_file(path("t.csv"))).size(), 4u);
}

// However long the trace, the numbers kept for plots stay bounded and still span it.
TEST_F(Trace, KeptNumbersAreThinnedToABoundAcrossTheWholeRun) {
  Sim sim;
  form_load(sim);
  form_activate(sim);
  // Drives a Trace object directly on a Sim at a 1 ms interval, without the script runner.
  fd::Trace trace(sim, path("long.csv"), 1, {find_name("V", sim.p), find_name("time", sim.p)});
  constexpr std::int64_t kRows = 3 * fd::Trace::kMaxKeptRows;
  // Advancing kRows - 1 ms writes rows at 0 through kRows - 1, which is kRows rows, three times
  // the bound.
  sim.p.timers.advance(kRows - 1);
  const auto time = trace.series("time");
  ASSERT_TRUE(time.has_value());
  EXPECT_LE(time->value.size(), fd::Trace::kMaxKeptRows);
  EXPECT_GE(time->value.size(), fd::Trace::kMaxKeptRows / 2);
  EXPECT_EQ(time->value.front(), 0);
  // Thinning may drop the latest few rows, but the kept ones must reach within 4 ms of the end.
  EXPECT_GE(time->value.back(), kRows - 1 - 4);
  for (std::size_t i = 0; i < time->value.size(); ++i)
    EXPECT_DOUBLE_EQ(time->time_s[i] * 1000, time->value[i]);
  EXPECT_TRUE(trace.close());
}

// Many columns keep fewer rows: the bound is on the values kept, not on the rows.
TEST_F(Trace, KeptValuesStayBoundedWhateverTheColumns) {
  // 4 million doubles at 8 bytes each is 32 MB.
  constexpr std::size_t kMaxKeptValues = 4'000'000;  // some 32 MB of numbers
  constexpr std::size_t kColumns = 5000;
  Sim sim;
  form_load(sim);
  form_activate(sim);
  // 5000 copies of the same named value, so the columns differ only in count.
  const std::vector<NamedValue> columns(kColumns, find_name("V", sim.p));
  // The file goes to /dev/null; only the numbers kept for plots matter here.
  fd::Trace trace(sim, "/dev/null", 1, columns);
  // 2001 rows times 5000 columns is about 10 million values, well over the bound, so thinning must
  // occur; at most 800 rows can be kept.
  sim.p.timers.advance(2000);
  const auto kept = trace.series("V");
  ASSERT_TRUE(kept.has_value());
  EXPECT_LE(kept->value.size() * kColumns, kMaxKeptValues);
  EXPECT_GE(kept->value.size() * kColumns, kMaxKeptValues / 4);
  EXPECT_GE(kept->time_s.back(), 1.9) << "the kept rows still span the whole trace";
}

// One file named four ways must count as one trace: plainly, through ./, through sub/.. and
// through a symlink.
TEST_F(Trace, OneFileIsTracedOnceHoweverItIsSpelt) {
  // sub must exist for sub/../dup.csv to resolve.
  fs::create_directory(dir_ / "sub");
  const std::string file = path("dup.csv");
  // The link target is relative, so it resolves inside the scratch folder.
  fs::create_symlink("dup.csv", dir_ / "alias.csv");
  for (const std::string& again :
       {file, path("./dup.csv"), path("sub/../dup.csv"), path("alias.csv")}) {
    const Outcome o = run("trace " + file + " 500 V\ntrace " + again + " 500 wysokosc\n");
    EXPECT_EQ(o.status, 2) << again;
    EXPECT_NE(o.err.find("<stdin>:2: a trace is already writing"), std::string::npos) << o.err;
    // The first trace's file is whole: its header and its first row, nothing mixed in.
    const auto rows = lines_of(read_file(file));
    // Only the header and the row at time 0 that the first trace line wrote.
    ASSERT_EQ(rows.size(), 2u) << again;
    EXPECT_EQ(rows[0], "time,V");
  }
  // Closed under one spelling, it may be traced again under the other.
  const Outcome o = run("trace " + file + " 500 V\ntrace off " + path("./dup.csv") + "\ntrace " +
                        path("./dup.csv") + " 500 V\n");
  // Closing under the ./ spelling frees the file for that same spelling.
  EXPECT_EQ(o.status, 0) << o.err;
}

}  // namespace
}  // namespace fd
