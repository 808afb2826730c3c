/*
 * Drives the batch script interpreter end to end and checks what each script prints, the exit
 * status it returns and the single error line it writes. Most tests go through the support `run`,
 * which takes the script text and optional `BatchOptions` and returns an `Outcome` with status,
 * standard output and error text. A few tests call `run_script` on hand-made stream buffers to
 * feed input that never ends or that fails partway through. Status 0 means the whole script ran.
 * Status 2 means one line was rejected: output stops at that line and the error reads
 * "flightdeck-batch: <stdin>:N: reason". Two tests touch process-wide state, the shown decimal
 * separator and the fake surface's clear counter, so they restore it or only measure differences.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/state_fields.h"
#include "deck/steps.h"
#include "panel/model/panel.h"
#include "script/script_runner.h"
#include "tests/support/fake_surface.h"
#include "tests/support/files.h"
#include "tests/support/in_process_script.h"

namespace fd {
namespace {

using testing::lines_of;
using testing::Outcome;
using testing::run;

// The value printed for one name at start-up, after `prefix` has run.
std::string value_of(const std::string& name, const std::string& prefix = "") {
  // The prefix lines run before the `print`, so the value reflects whatever they did. A failing
  // prefix is reported by the status check rather than hidden.
  const Outcome o = run(prefix + "print " + name + "\n");
  EXPECT_EQ(o.status, 0) << o.err;
  const std::vector<std::string> lines = lines_of(o.out);
  // A run that printed nothing yields an empty string instead of reading `back()` of an empty
  // vector.
  if (lines.empty()) return "";
  // Only the last line is used, so text the prefix printed is ignored. "time=0" gives "0", and a
  // text value keeps its quotes. A line without '=' is returned whole.
  const auto eq = lines.back().find('=');
  return eq == std::string::npos ? lines.back() : lines.back().substr(eq + 1);
}

// One rejected script, with the 1-based line the error must name and the output the earlier lines
// must already have printed.
struct Malformed {
  std::string script;
  int line;
  std::string out;     // what the lines before it printed
  std::string reason;  // a fragment of the reason
};

TEST(BatchScript, MalformedLineStopsTheRunWithItsNumber) {
  // At 70007 bytes including "print " and the break, this line is past the 65536-byte limit
  // checked at the end of the table.
  const std::string long_line = "print " + std::string(70000, 'V') + "\n";
  const std::vector<Malformed> cases = {
      {"frobnicate\n", 1, "", "unknown command frobnicate"},
      {"print time\nrun\n", 2, "time=0\n", "missing"},
      {"run 1.5\n", 1, "", "whole number"},
      {"run -1\n", 1, "", "whole number"},
      {"run +5\n", 1, "", "whole number"},
      {"run 0x10\n", 1, "", "whole number"},
      {"run 1000000001\n", 1, "", "1000000000"},
      {"run 99999999999999999999999\n", 1, "", "whole number"},
      {"run 10 20\n", 1, "", "extra argument 20"},
      {"tick -1\n", 1, "", "whole number"},
      {"tick 2000001\n", 1, "", "2000000"},
      {"tick 1 2\n", 1, "", "extra argument"},
      {"tick 1.0\n", 1, "", "whole number"},
      {"fire\n", 1, "", "missing timer"},
      {"fire Timer1\n", 1, "", "unknown control Timer1"},
      {"fire Timer9\n", 1, "", "unknown control"},
      {"fire Timer02\n", 1, "", "unknown control"},
      {"fire timer2\n", 1, "", "unknown control"},
      {"fire Timer2 x\n", 1, "", "whole number"},
      {"fire Timer2 2000001\n", 1, "", "2000000"},
      {"click\n", 1, "", "missing control"},
      {"click Okno_wyswietlania\n", 1, "", "missing member index"},
      {"click Okno_wyswietlania 26\n", 1, "", "no member 26"},
      {"click Okno_wyswietlania 37\n", 1, "", "no member 37"},
      {"click Okno_wyswietlania -1\n", 1, "", "malformed member index"},
      {"click Okno_wyswietlania 4 4\n", 1, "", "extra argument"},
      {"click Etykietka 7\n", 1, "", "no member 7"},
      {"click Etykietka 20\n", 1, "", "no member 20"},
      {"click Etykietka 22\n", 1, "", "no member 22"},
      {"click gotowy_zestaw 10\n", 1, "", "no member 10"},
      {"click Label2\n", 1, "", "takes no clicks"},
      {"click Label4\n", 1, "", "takes no clicks"},
      {"click Label1 3\n", 1, "", "extra argument 3"},
      {"click Picture1\n", 1, "", "unknown control Picture1"},
      {"click \"Label1\"\n", 1, "", "without quotes"},
      {"press Etykietka\n", 1, "", "missing member index"},
      {"press Okno_wyswietlania 5\n", 1, "", "only Etykietka"},
      {"release Etykietka 7\n", 1, "", "no member 7"},
      {"scroll VScroll1 361\n", 1, "", "from 0 to 360"},
      {"scroll VScroll1 -1\n", 1, "", "from 0 to 360"},
      {"scroll VScroll4 39\n", 1, "", "from 40 to 870"},
      {"scroll VScroll6 -6\n", 1, "", "from -5 to 9000"},
      {"scroll VScroll1 40000\n", 1, "", "from 0 to 360"},
      {"scroll VScroll1 5.5\n", 1, "", "whole number"},
      {"scroll VScroll7 5\n", 1, "", "unknown control VScroll7"},
      {"scroll VScroll1\n", 1, "", "missing value"},
      {"set V nan\n", 1, "", "not a finite number"},
      {"set V inf\n", 1, "", "not a finite number"},
      {"set V -infinity\n", 1, "", "not a finite number"},
      {"set V 1e999\n", 1, "", "out of range"},
      {"set wysokosc 1e300\n", 1, "", "within -1e15 to 1e15"},
      {"set kurs -1.5e15\n", 1, "", "within -1e15 to 1e15"},
      {"set V 1,5\n", 1, "", "malformed number"},
      {"set V \"1\"\n", 1, "", "holds a number"},
      {"set stan_auto_reg_kursu A\n", 1, "", "holds a text"},
      {"set V\n", 1, "", "missing value"},
      {"set V 1 2\n", 1, "", "extra argument 2"},
      {"set time 0\n", 1, "", "cannot be set"},
      {"set VScroll1.value 5\n", 1, "", "cannot be set"},
      {"set Okno_wyswietlania[0].caption \"x\"\n", 1, "", "cannot be set"},
      {"set diag_left[0].label \"x\"\n", 1, "", "cannot be set"},
      {"set predkosc 1\n", 1, "", "unknown name predkosc"},
      {"print\n", 1, "", "missing name"},
      {"print nothing\n", 1, "", "unknown name nothing"},
      {"print time\nprint time nothing\n", 2, "time=0\n", "unknown name"},
      {"print kąt_natarcia\n", 1, "", "unknown name"},
      {"print Okno_wyswietlania[26].caption\n", 1, "", "no member 26"},
      {"print Okno_wyswietlania.caption\n", 1, "", "needs a member index"},
      {"print Okno_wyswietlania[0]\n", 1, "", "needs a property"},
      {"print Okno_wyswietlania[0].colour\n", 1, "", "unknown property"},
      {"print Okno_wyswietlania[x].caption\n", 1, "", "malformed index"},
      {"print Okno_wyswietlania[].caption\n", 1, "", "malformed index"},
      {"print Okno_wyswietlania[1.caption\n", 1, "", "malformed index"},
      {"print Etykietka[7].caption\n", 1, "", "no member 7"},
      {"print Label5.caption\n", 1, "", "unknown name"},
      {"print Label1[0].caption\n", 1, "", "takes no index"},
      {"print VScroll3.step\n", 1, "", "unknown property"},
      {"print VScroll0.value\n", 1, "", "unknown name"},
      {"print Timer2.running\n", 1, "", "unknown property"},
      {"print Timer1.enabled\n", 1, "", "unknown name"},
      {"print diag_left[21].label\n", 1, "", "rows 0 to 20"},
      {"print diag_left.label\n", 1, "", "needs a row index"},
      {"print diag_middle[0].label\n", 1, "", "unknown name"},
      {"print time.value\n", 1, "", "unknown name"},
      {"dump 1\n", 1, "", "extra argument 1"},
      {"snapshot\n", 1, "", "missing file name"},
      {"snapshot out.png\n", 1, "", "snapshot needs the window build"},
      {"snapshot out.png extra\n", 1, "", "extra argument"},
      {"snapshot out.bmp\n", 1, "", ".png"},
      {"pixel Picture8 0 0\n", 1, "", "unknown control Picture8"},
      {"pixel Picture1 479 0\n", 1, "", "from 0 to 478"},
      {"pixel Picture1 0 -1\n", 1, "", "whole number"},
      {"pixel Picture1 0\n", 1, "", "missing y"},
      {"pixel Picture1 0 0 0\n", 1, "", "extra argument"},
      {"print \"abc\n", 1, "", "unterminated quote"},
      {"set zadanie_kursu \"a\\qb\"\n", 1, "", "unknown escape"},
      {"set zadanie_kursu \"ab\\\"\n", 1, "", "unterminated quote"},
      {"print a\"b\n", 1, "", "quote inside a word"},
      {"set zadanie_kursu \"a\"b\n", 1, "", "followed by a blank"},
      {std::string("print V\x01\n"), 1, "", "control byte"},
      {std::string("print V\0\n", 9), 1, "", "NUL byte"},
      {"print \xff\n", 1, "", "invalid UTF-8"},
      {"print \xc0\xaf\n", 1, "", "invalid UTF-8"},          // overlong '/'
      {"print \xed\xa0\x80\n", 1, "", "invalid UTF-8"},      // a surrogate
      {"print \xf4\x90\x80\x80\n", 1, "", "invalid UTF-8"},  // above U+10FFFF
      {"print \xc5\n", 1, "", "invalid UTF-8"},              // cut short
      {"# ok\n# \xff\n", 2, "", "invalid UTF-8"},
      {"\n\n# a comment\n\t \nbogus\n", 5, "", "unknown command"},
      {"print time\r\nbogus\r\n", 2, "time=0\n", "unknown command bogus"},
      {"print time\nbogus", 2, "time=0\n", "unknown command"},
      {"Print time\n", 1, "", "unknown command Print"},
      {"\"print\" time\n", 1, "", "without quotes"},
      {long_line, 1, "", "longer than 65536 bytes"},
      {"print time\n" + long_line + "print time\n", 2, "time=0\n", "longer than"},
  };
  // Each case runs as a separate script, so no state carries from one case to the next.
  for (const Malformed& c : cases) {
    // The trace is cut to 60 characters so the 70000-byte line does not flood a failure report.
    SCOPED_TRACE(c.script.substr(0, 60));
    const Outcome o = run(c.script);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, c.out);
    // The head fixes the program name, the input name and the line number that every error must
    // start with.
    const std::string head = "flightdeck-batch: <stdin>:" + std::to_string(c.line) + ": ";
    // `rfind(head, 0) == 0` only matches at position 0, so it tests that the message starts with
    // the head.
    EXPECT_EQ(o.err.rfind(head, 0), 0u) << o.err;
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
    // However the line fails, exactly one error line is written.
    EXPECT_EQ(lines_of(o.err).size(), 1u) << o.err;
  }
}

TEST(BatchScript, AMessageQuotesALongWordShortly) {
  // A line may be 65536 bytes; the message shows the start of its word and how long it was.
  const std::string word(60000, 'x');
  // The 60000-byte word appears as the command, as a name, inside a number, as a scroll value, as
  // an extra argument after a valid name, and as a control name. Each message must stay short in
  // all six places.
  for (const std::string& script : {word + "\n", "print " + word + "\n", "set V 1" + word + "\n",
                                    "scroll VScroll1 " + word + "\n",
                                    "print V " + word + "[1].caption\n", "click " + word + "\n"}) {
    const Outcome o = run(script);
    EXPECT_EQ(o.status, 2);
    EXPECT_LT(o.err.size(), 400u) << o.err;
    // The message must show an ellipsis and then a length starting with 600, consistent with the
    // word's 60000 bytes, rather than the word itself.
    EXPECT_NE(o.err.find("... (600"), std::string::npos) << o.err;
  }
}

TEST(BatchScript, LimitsPerLineCanBeLowered) {
  // The lowered limits are checked at their edges: the limit itself passes and one more fails with
  // status 2.
  BatchOptions options;
  options.max_run_ms = 1000;
  // Here `max_repeats` caps both `tick` counts and `fire` counts: 5 passes and 6 fails for each.
  options.max_repeats = 5;
  const std::vector<std::pair<std::string, int>> cases = {
      {"run 1000\n", 0}, {"run 1001\n", 2},      {"tick 5\n", 0},
      {"tick 6\n", 2},   {"fire Timer8 5\n", 0}, {"fire Timer8 6\n", 2},
  };
  for (const auto& [script, status] : cases) {
    SCOPED_TRACE(script);
    EXPECT_EQ(run(script, options).status, status);
  }
}

// Gives its text, then the same byte for ever, as /dev/zero does.
class EndlessBuffer : public std::streambuf {
 public:
  // The get area points into `text_`, so the buffer must outlive any stream reading from it.
  EndlessBuffer(std::string text, char fill) : text_(std::move(text)), fill_(fill) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  // Called only when the get area runs out. It refills with 4096 copies of `fill_` and returns
  // that byte instead of end-of-file, so reads go on without end.
  int_type underflow() override {
    // Each refill reassigns the block and then re-points the get area with `setg`, so pointers
    // from the previous block are not reused.
    fill_block_.assign(4096, fill_);
    setg(fill_block_.data(), fill_block_.data(), fill_block_.data() + fill_block_.size());
    return traits_type::to_int_type(fill_);
  }

 private:
  // The script text served before the endless fill.
  std::string text_;
  // Storage that each `underflow` refills with `fill_`.
  std::string fill_block_;
  // The byte repeated once `text_` is used up.
  char fill_;
};

TEST(BatchScript, AnEndlessLineIsReportedOnceItPassesTheLimit) {
  // A NUL, a plain letter and a bare carriage return all make the second line grow without end.
  // Even a line of only "\r" bytes counts toward the limit.
  for (const char fill : {'\0', 'x', '\r'}) {
    SCOPED_TRACE(static_cast<int>(fill));
    EndlessBuffer buffer("print time\n", fill);
    std::istream in(&buffer);
    std::ostringstream out, err;
    // The test can only finish if the reader stops at the limit rather than waiting for a line
    // break that never comes.
    EXPECT_EQ(run_script(in, out, err), 2);
    EXPECT_EQ(out.str(), "time=0\n");
    EXPECT_EQ(err.str(), "flightdeck-batch: <stdin>:2: longer than 65536 bytes\n");
  }
}

TEST(BatchScript, LinesAtTheLimitStillRead) {
  // The line is exactly 65536 bytes: one "#" plus 65535 "x".
  const std::string at_limit = "#" + std::string(65535, 'x');
  const std::vector<std::pair<std::string, int>> cases = {
      {at_limit + "\nprint time\n", 0},
      {at_limit + "\r\nprint time\n", 0},  // the "\r" of the break is not counted
      {at_limit + "\r", 0},
      {at_limit + "x\n", 2},
      {at_limit + "\rx\n", 2},
      {at_limit + "\r\r\n", 2},
  };
  for (const auto& [script, status] : cases) {
    // The trace shows only the tail after byte 65530, where the cases differ.
    SCOPED_TRACE(script.substr(65530));
    EXPECT_EQ(run(script).status, status);
  }
}

// Gives its text, then fails as a disk or a pipe can.
class FailingBuffer : public std::streambuf {
 public:
  // As in `EndlessBuffer`, the get area points into `text_`, which must outlive the stream.
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  // The throw happens only when the reader asks for bytes past the text, so both full lines are
  // read before the failure.
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  std::string text_;
};

TEST(BatchScript, AReadFailureEndsTheRunAfterTheLinesRead) {
  FailingBuffer buffer("print time\nrun 500\n");
  std::istream in(&buffer);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run_script(in, out, err), 2);
  EXPECT_EQ(out.str(), "time=0\n");
  EXPECT_EQ(err.str(), "flightdeck-batch: <stdin>:3: cannot read this line\n");
}

TEST(BatchScript, EmptyScriptsRunNothing) {
  // A lone UTF-8 byte order mark followed by a break also counts as empty.
  for (const std::string script : {"", "\n", "# only a comment\n", "   \n\t\n", "\xEF\xBB\xBF\n"}) {
    const Outcome o = run(script);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
  }
}

TEST(BatchScript, BlanksCommentsLineEndsAndAByteOrderMarkAreAccepted) {
  // A byte order mark at the very start, an indented comment, tabs and extra blanks between words,
  // a "\r\n" break and a last line without a break all run the same `print`.
  const Outcome o =
      run("\xEF\xBB\xBFprint time\n"
          "   # indented comment\n"
          "\t print \t time   \r\n"
          "print time");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "time=0\ntime=0\ntime=0\n");
}

// A number or quoted text to `set`, paired with its expected printed form.
struct Printed {
  std::string set;       // the value written in the script
  std::string expected;  // as printed back
};

TEST(BatchScript, NumbersPrintAsTheShortestTextThatReadsBack) {
  // The shortest text that reads back to the same double wins. For example, "1E3" prints as
  // "1000", while 1e14 prints as "1e+14" (5 characters) instead of 15 digits. A 15-digit integer
  // stays fixed because its exponent form is longer. "-0" keeps its sign.
  const std::vector<Printed> cases = {
      {"1000", "1000"},
      {"0.1", "0.1"},
      {"-2.5", "-2.5"},
      {"1E3", "1000"},
      {"1e14", "1e+14"},
      {"0.000001", "1e-06"},
      {"123456789012345", "123456789012345"},  // fixed beats exponent when shorter
      {"1.2345678901234567e-200", "1.2345678901234567e-200"},
      {"97.22222222222223", "97.22222222222223"},
      {"-0", "-0"},
      {"-1e15", "-1e+15"},
  };
  for (const Printed& c : cases) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(value_of("V", "set V " + c.set + "\n"), c.expected);
  }
}

TEST(BatchScript, PrintedNumbersReadBackToTheSameDouble) {
  // The fixed seed makes the 200 values the same on every run.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-300, 15);  // set takes up to 1e15
  for (int i = 0; i < 200; ++i) {
    // Magnitudes are spread evenly over decades from 1e-300 to 1e15, and odd `i` gives negative
    // values.
    const double v = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    char buf[64];
    // Twenty significant digits in scientific form is more than a double needs, so the script text
    // parses back to `v`.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 20);
    const std::string printed = value_of("kurs", "set kurs " + std::string(buf, res.ptr) + "\n");
    double back = 0;
    // `from_chars` reads the printed text with the standard parser, independent of the
    // interpreter. If parsing fails, `back` stays 0, which cannot equal any nonzero `v`.
    std::from_chars(printed.data(), printed.data() + printed.size(), back);
    EXPECT_EQ(back, v) << printed;
  }
}

TEST(BatchScript, TextsPrintQuotedWithEscapes) {
  // Quotes and backslashes come back escaped, non-ASCII text comes back as written, and blanks and
  // "#" inside quotes are kept as text.
  const std::vector<Printed> cases = {
      {R"("")", R"("")"},
      {R"("Wiązka aktywna")", R"("Wiązka aktywna")"},
      {R"("a\"b\\c")", R"("a\"b\\c")"},
      {R"("  two  blanks  ")", R"("  two  blanks  ")"},
      {R"("# not a comment")", R"("# not a comment")"},
  };
  for (const Printed& c : cases) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(value_of("zadanie_kursu", "set zadanie_kursu " + c.set + "\n"), c.expected);
  }
}

TEST(BatchScript, NumbersIgnoreTheShownDecimalSeparator) {
  // The separator is process-wide, so it is restored right after the run and before any check.
  // This keeps later tests from seeing ",".
  set_decimal_separator(",");
  const Outcome o = run("set V 1.5\nprint V\n");
  set_decimal_separator(".");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "V=1.5\n");
}

// A name or script line paired with the exact line the run should print.
struct NameCase {
  std::string name;
  std::string line;  // the printed line
};

TEST(BatchScript, EveryKindOfNameReadsAtStartUp) {
  // The cases cover numeric and text state variables, the clock, and indexed control arrays with
  // each property. They also cover single labels, scroll bar value and bounds, timers and
  // diagnostic rows. For example, "[007]" is printed back as "[7]", and VScroll1's min of 360 is
  // larger than its max of 0.
  const std::vector<NameCase> cases = {
      {"kurs_wartosc_zadana", "kurs_wartosc_zadana=180"},
      {"ogranicznik_przechylu", "ogranicznik_przechylu=30"},
      {"opadanie_wartosc_zadana", "opadanie_wartosc_zadana=5"},
      {"stan_auto_reg_ILS_wysokosci", R"(stan_auto_reg_ILS_wysokosci="M")"},
      {"stan_auto_regulatora_opadania", R"(stan_auto_regulatora_opadania="Oczekiwanie")"},
      {"stan_wiazki_ILS", R"(stan_wiazki_ILS="")"},
      {"stall_latched", "stall_latched=0"},
      {"saved_alt_mode", R"(saved_alt_mode="")"},
      {"touchdown_vs", "touchdown_vs=0"},
      {"time", "time=0"},
      {"Okno_wyswietlania[0].caption", R"(Okno_wyswietlania[0].caption="Okno wyświetlania")"},
      {"Okno_wyswietlania[25].caption", R"(Okno_wyswietlania[25].caption="ILS nie wykryto")"},
      {"Okno_wyswietlania[12].fore", "Okno_wyswietlania[12].fore=rgb(80,170,80)"},
      {"Okno_wyswietlania[4].back", "Okno_wyswietlania[4].back=rgb(0,0,0)"},
      {"Okno_wyswietlania[12].font_size", "Okno_wyswietlania[12].font_size=14.25"},
      {"Okno_wyswietlania[3].bold", "Okno_wyswietlania[3].bold=false"},
      {"Okno_wyswietlania[0].bold", "Okno_wyswietlania[0].bold=true"},
      {"Okno_wyswietlania[36].visible", "Okno_wyswietlania[36].visible=true"},
      {"Okno_wyswietlania[007].caption", R"(Okno_wyswietlania[7].caption="L")"},
      {"Etykietka[0].caption", R"(Etykietka[0].caption="Limiter [m/s]")"},
      {"Etykietka[16].visible", "Etykietka[16].visible=false"},
      {"Etykietka[16].back", "Etykietka[16].back=rgb(255,0,0)"},
      {"Etykietka[17].fore", "Etykietka[17].fore=rgb(170,170,170)"},
      {"Etykietka[21].caption", R"(Etykietka[21].caption="Fuel")"},
      {"gotowy_zestaw[9].caption", R"(gotowy_zestaw[9].caption="1 km 800 km/h 5 t fuel")"},
      {"gotowy_zestaw[0].visible", "gotowy_zestaw[0].visible=false"},
      {"Label1.caption", R"(Label1.caption="Label1")"},
      {"Label3.caption", R"(Label3.caption="Clear maps")"},
      {"Label3.visible", "Label3.visible=true"},
      {"Label4.visible", "Label4.visible=false"},
      {"VScroll1.value", "VScroll1.value=180"},
      {"VScroll1.min", "VScroll1.min=360"},
      {"VScroll1.max", "VScroll1.max=0"},
      {"VScroll2.value", "VScroll2.value=30"},
      {"VScroll3.value", "VScroll3.value=0"},
      {"VScroll5.min", "VScroll5.min=7"},
      {"VScroll5.max", "VScroll5.max=-7"},
      {"Timer2.enabled", "Timer2.enabled=true"},
      {"Timer2.interval", "Timer2.interval=500"},
      {"Timer3.enabled", "Timer3.enabled=false"},
      {"Timer7.interval", "Timer7.interval=250"},
      {"diag_left[0].label", R"(diag_left[0].label="")"},
      {"diag_right[20].value", R"(diag_right[20].value="")"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = run("print " + c.name + "\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.line + "\n");
  }
}

TEST(BatchScript, PrintShowsEachNameOnItsOwnLineInOrder) {
  // Names on one `print` line come out one per line, in the order written.
  const Outcome o = run("print VScroll2.value time Label1.visible\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "VScroll2.value=30\ntime=0\nLabel1.visible=false\n");
}

TEST(BatchScript, DumpListsEveryStateVariableThenTheClock) {
  const Outcome o = run("dump\n");
  EXPECT_EQ(o.status, 0) << o.err;
  const std::vector<std::string> lines = lines_of(o.out);
  // `state_fields()` fixes both the count and the order of the names that `dump` lists before
  // `time`.
  const auto fields = state_fields();
  // The test stops here if the counts differ, so the loop below only indexes lines that exist.
  ASSERT_EQ(lines.size(), fields.size() + 1);
  for (std::size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(lines[i].substr(0, lines[i].find('=')), fields[i].name);
  EXPECT_EQ(lines.back(), "time=0");
}

TEST(BatchScript, SetAssignsTheVariableAndRunsNothingElse) {
  // After two `set`s, the clock is still 0 and the display caption keeps its start-up text, so
  // `set` changes only the named variable.
  const Outcome o =
      run("set wysokosc 2000\n"
          "set stan_auto_reg_kursu \"M\"\n"
          "print wysokosc stan_auto_reg_kursu time Okno_wyswietlania[14].caption\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out,
            "wysokosc=2000\n"
            "stan_auto_reg_kursu=\"M\"\n"
            "time=0\n"
            "Okno_wyswietlania[14].caption=\"Okno wyświetlania\"\n");
}

TEST(BatchScript, RunAdvancesTheClockByTheGivenTime) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"run 0\n", "0"},  {"run 1234\n", "1234"},   {"run 500\nrun 250\n", "750"},
      {"tick 3\n", "0"}, {"fire Timer7 4\n", "0"},
  };
  for (const auto& [script, time] : cases) {
    SCOPED_TRACE(script);
    EXPECT_EQ(value_of("time", script), time);
  }
}

TEST(BatchScript, TheFirstMainTickComesAfter500Ms) {
  const std::string before = value_of("drogaY");
  // The main tick fires at exactly 500 ms: 499 leaves `drogaY` at its start-up value, and 500
  // changes it.
  EXPECT_EQ(value_of("drogaY", "run 499\n"), before);
  EXPECT_NE(value_of("drogaY", "run 500\n"), before);
}

// Scripts that must leave the simulation in the same state.
TEST(BatchScript, EquivalentScriptsGiveTheSameState) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"run 1000\n", "run 1\nrun 499\nrun 500\n"},
      {"run 3700\n", "run 0\nrun 3700\n"},
      {"tick 3\n", "tick\ntick\ntick\n"},
      {"tick 3\n", "fire Timer2 3\n"},
      {"tick 0\n", ""},
      {"fire Timer7 2\n", "fire Timer7\nfire Timer7\n"},
  };
  for (const auto& [a, b] : cases) {
    SCOPED_TRACE(a + " vs " + b);
    // `dump` prints every state variable plus the clock, so equal output means equal state.
    const Outcome first = run(a + "dump\n");
    const Outcome second = run(b + "dump\n");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
  }
}

// `step` runs the timers' events one at a time: after N steps a `run 0` finishes the instant it
// stopped at, and the flight is the one a `run` to that instant gives.
TEST(BatchScript, StepsRunTheEventsOfARunOneByOne) {
  // Starts empty, so the first count is compared against "" and always differs.
  std::string last_time;
  for (int n : {1, 2, 5, 13, 40}) {
    SCOPED_TRACE(n);
    const std::string steps = "step " + std::to_string(n) + "\n";
    const std::string time = value_of("time", steps);
    EXPECT_NE(time, last_time);  // every one of these counts reaches a later instant
    last_time = time;
    // After N steps, `run 0` finishes the events left at the reached instant. The result must
    // match a plain run to that instant.
    const Outcome stepped = run(steps + "run 0\ndump\n");
    const Outcome ran = run("run " + time + "\ndump\n");
    EXPECT_EQ(stepped.status, 0) << stepped.err;
    EXPECT_EQ(stepped.out, ran.out);
  }
  // `step 0` advances nothing.
  EXPECT_EQ(value_of("time", "step 0\n"), "0");
}

TEST(BatchScript, TickRunsTheMainTick) {
  // Two ticks must move `drogaY` further than one, so each tick has an effect.
  EXPECT_NE(value_of("drogaY", "tick\n"), value_of("drogaY"));
  EXPECT_NE(value_of("drogaY", "tick 2\n"), value_of("drogaY", "tick\n"));
}

// A scroll bar, the value to scroll it to, and the setpoint variable that must take the same
// value.
struct ScrollCase {
  std::string bar;
  std::string value;
  std::string variable;
};

TEST(BatchScript, ScrollMovesTheBarAndItsSetpoint) {
  // The endpoints match the ranges that reject values in the malformed table: VScroll1 0 and 360,
  // VScroll4 40, and VScroll6 -5 and 9000.
  const std::vector<ScrollCase> cases = {
      {"VScroll1", "45", "kurs_wartosc_zadana"},
      {"VScroll1", "0", "kurs_wartosc_zadana"},
      {"VScroll1", "360", "kurs_wartosc_zadana"},
      {"VScroll2", "10", "ogranicznik_przechylu"},
      {"VScroll4", "500", "predkosc_wartosc_zadana"},
      {"VScroll4", "40", "predkosc_wartosc_zadana"},
      {"VScroll5", "-3", "opadanie_wartosc_zadana"},
      {"VScroll6", "-5", "wysokosc_wartosc_zadana"},
      {"VScroll6", "9000", "wysokosc_wartosc_zadana"},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.bar + " " + c.value);
    const Outcome o =
        run("scroll " + c.bar + " " + c.value + "\nprint " + c.bar + ".value " + c.variable + "\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.bar + ".value=" + c.value + "\n" + c.variable + "=" + c.value + "\n");
  }
}

TEST(BatchScript, ScrollMovesTheThrottleLever) {
  // Only the bar's own value is checked for VScroll3.
  EXPECT_EQ(value_of("VScroll3.value", "scroll VScroll3 70\n"), "70");
}

TEST(BatchScript, ClicksReachTheirControls) {
  // Each case is a script plus one expected printed line. The name to print is taken from that
  // line.
  const std::vector<NameCase> cases = {
      // The interval toggle behind the hidden Label1.
      {"click Label1\n", "Timer2.interval=3000"},
      {"click Label1\nclick Label1\n", "Timer2.interval=500"},
      // The flap button "Flaps 40" turns red and starts the flap motion.
      {"click Okno_wyswietlania 20\n", "Okno_wyswietlania[20].fore=rgb(255,0,0)"},
      {"click Okno_wyswietlania 20\n", "Okno_wyswietlania[12].fore=rgb(255,255,255)"},
      // Preset 0: 9 km.
      {"click gotowy_zestaw 0\n", "VScroll6.value=9000"},
      // Holding the course caption rolls right while it is held.
      {"press Etykietka 5\n", "Timer3.enabled=true"},
      {"press Etykietka 5\nrelease Etykietka 5\n", "Timer3.enabled=false"},
      {"press Etykietka 6\n", "Timer4.enabled=true"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The name is the text before '=', for example "Timer2.interval".
    const std::string name = c.line.substr(0, c.line.find('='));
    const Outcome o = run(c.name + "print " + name + "\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.line + "\n");
  }
}

TEST(BatchScript, HiddenControlsAndInertWindowsTakeClicksWithoutError) {
  // Hidden controls and windows without a handler accept clicks: the run goes on to the last line
  // and the clock stays at 0.
  const Outcome o =
      run("click gotowy_zestaw 9\nclick Okno_wyswietlania 29\nclick Etykietka 16\n"
          "click Label3\nprint time\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "time=0\n");
}

TEST(BatchScript, PixelReadsTheSurfaceAtPixelCoordinates) {
  // With the fake surface, each read pixel comes from the support code, so the exact colours below
  // are those the fake gives.
  BatchOptions options;
  options.surfaces = testing::make_fake_surface;
  const Outcome o =
      run("pixel Picture2 7 9\npixel Picture7 0 102\npixel Picture1 478 294\n", options);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out,
            "Picture2(7,9)=rgb(7,9,2)\n"
            "Picture7(0,102)=rgb(0,102,7)\n"
            "Picture1(478,294)=rgb(222,38,1)\n");
  // y 295 is one past that corner and is rejected with status 2, as x 479 is in the malformed
  // table.
  const Outcome outside = run("pixel Picture1 0 295\n", options);
  EXPECT_EQ(outside.status, 2);
}

TEST(BatchScript, PixelOfAHeadlessSurfaceIsItsBackground) {
  // Without `surfaces` set, a pixel reads as the surface's background colour.
  const Outcome o = run("pixel Picture1 0 0\npixel Picture6 10 10\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "Picture1(0,0)=rgb(255,255,255)\nPicture6(10,10)=rgb(192,192,192)\n");
}

TEST(BatchScript, ClearMapsClickClearsTheCharts) {
  BatchOptions options;
  options.surfaces = testing::make_fake_surface;
  // The counter is static and shared by every run in the process, so only differences are
  // meaningful.
  auto& clears = testing::FakeSurface::clears_of_picture();
  int before = clears[ctl::kMap];
  ASSERT_EQ(run("", options).status, 0);
  // The baseline is the number of clears a run with an empty script makes at start-up.
  const int after_start = clears[ctl::kMap] - before;
  before = clears[ctl::kMap];
  ASSERT_EQ(run("click Label3\n", options).status, 0);
  // Clicking Label3 must clear the map more times than start-up alone does.
  EXPECT_GT(clears[ctl::kMap] - before, after_start);
}

TEST(BatchScript, SnapshotHandsThePathToTheWindowBuild) {
  std::vector<std::string> paths;
  BatchOptions options;
  // The callback records each path with the clock value at the moment it runs. An empty return is
  // taken as success.
  options.snapshot = [&paths](Sim& sim, const std::string& path) {
    paths.push_back(path + "@" + std::to_string(sim.p.timers.now()));
    return std::string();
  };
  // The quoted path with a blank reaches the callback without its quotes, and `snapshot` prints
  // nothing.
  const Outcome o = run("snapshot first.png\nrun 500\nsnapshot \"out dir/second.png\"\n", options);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(paths, (std::vector<std::string>{"first.png@0", "out dir/second.png@500"}));
}

TEST(BatchScript, SnapshotErrorEndsTheRun) {
  BatchOptions options;
  // A non-empty return becomes the error text word for word, and the run stops before the last
  // `print`.
  options.snapshot = [](Sim&, const std::string&) { return std::string("cannot write x.png"); };
  const Outcome o = run("print time\nsnapshot x.png\nprint time\n", options);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "time=0\n");
  EXPECT_EQ(o.err, "flightdeck-batch: <stdin>:2: cannot write x.png\n");
}

// A script from anywhere may be kept from writing files: each such command is a line error
// before it touches the disk or the window build's drawing.
TEST(BatchScript, FileWritingCommandsCanBeRefused) {
  // The process id keeps the file name apart from other processes running the test at once.
  const std::filesystem::path csv = std::filesystem::temp_directory_path() /
                                    ("fd-refused-" + std::to_string(::getpid()) + ".csv");
  int drawn = 0;
  BatchOptions options;
  options.allow_files = false;
  // Both callbacks count their calls with the comma operator and report success. The count must
  // stay 0 while files are refused.
  options.snapshot = [&drawn](Sim&, const std::string&) { return ++drawn, std::string(); };
  options.plot = [&drawn](const std::vector<PlotChart>&, const std::string&) {
    return ++drawn, std::string();
  };
  const std::string cases[] = {
      "snapshot x.png\n",
      "trace " + csv.string() + " 500 V\n",
      "trace off\n",
      "plot x.png V\n",
  };
  for (const std::string& command : cases) {
    SCOPED_TRACE(command);
    const Outcome o = run("run 500\n" + command + "print time\n", options);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    // The command word is the text before the first blank, and it is quoted in the error.
    const std::string word = command.substr(0, command.find(' '));
    EXPECT_EQ(o.err, "flightdeck-batch: <stdin>:2: " + word +
                         " writes files, which this run does not allow\n");
  }
  EXPECT_EQ(drawn, 0);
  // The refused `trace` must not have created its CSV file.
  EXPECT_FALSE(std::filesystem::exists(csv));
  // The same commands run when files are allowed.
  options.allow_files = true;
  // Only `allow_files` changed, so the same callbacks now see exactly one call.
  EXPECT_EQ(run("snapshot x.png\n", options).status, 0);
  EXPECT_EQ(drawn, 1);
}

// Random bytes and random mixes of the language's words: the run ends with 0 or with one
// error line, never a crash, and the state never holds a non-finite number.
TEST(BatchScript, GarbageNeverCrashes) {
  // The fixed seed makes the 300 scripts the same on every run, so a failure can be replayed.
  std::mt19937 random(2024);
  // The words mix valid commands, control and variable names, a control that does not exist, edge
  // numbers, and non-finite text. They also include a lone quote, a backslash, "#", a stray byte,
  // blanks, "\r" and index punctuation.
  const std::vector<std::string> words = {"run",
                                          "tick",
                                          "fire",
                                          "click",
                                          "press",
                                          "release",
                                          "scroll",
                                          "set",
                                          "print",
                                          "dump",
                                          "pixel",
                                          "Timer2",
                                          "Timer3",
                                          "Timer9",
                                          "VScroll5",
                                          "VScroll1",
                                          "Okno_wyswietlania",
                                          "Etykietka",
                                          "gotowy_zestaw",
                                          "Label1",
                                          "Label3",
                                          "Picture1",
                                          "V",
                                          "wysokosc",
                                          "\"A\"",
                                          "\"",
                                          "\\",
                                          "-7",
                                          "0",
                                          "5",
                                          "26",
                                          "1e999",
                                          "nan",
                                          "#",
                                          "time",
                                          "Okno_wyswietlania[4].caption",
                                          "diag_left[20].value",
                                          "\xff",
                                          "\t",
                                          "\r",
                                          "[",
                                          "]",
                                          ".",
                                          "3",
                                          "20",
                                          "100",
                                          "-1",
                                          "4"};
  for (int round = 0; round < 300; ++round) {
    std::string script;
    // Each script has 1 to 6 generated lines.
    const int lines = 1 + static_cast<int>(random() % 6);
    for (int l = 0; l < lines; ++l) {
      // Every third round is raw bytes, 0 to 39 of any value including NUL and "\n". The other
      // rounds join 1 to 4 words with blanks.
      if (round % 3 == 0) {
        const int n = static_cast<int>(random() % 40);
        for (int i = 0; i < n; ++i) script += static_cast<char>(random() % 256);
      } else {
        const int n = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < n; ++i) script += words[random() % words.size()] + " ";
      }
      script += '\n';
    }
    // `dump` is appended so that a run ending with status 0 prints its whole state for the checks
    // below.
    const Outcome o = run(script + "dump\n");
    SCOPED_TRACE(script);
    // Any status other than 0 or 2 stops the test at once.
    ASSERT_TRUE(o.status == 0 || o.status == 2);
    if (o.status == 2) {
      EXPECT_EQ(o.err.rfind("flightdeck-batch: <stdin>:", 0), 0u) << o.err;
      EXPECT_EQ(lines_of(o.err).size(), 1u);
    } else {
      EXPECT_EQ(o.err, "");
    }
    // Each of the three patterns is checked on its own, because "=inf" does not match inside
    // "=-inf".
    for (const std::string& line : lines_of(o.out)) {
      EXPECT_EQ(line.find("=nan"), std::string::npos) << line;
      EXPECT_EQ(line.find("=inf"), std::string::npos) << line;
      EXPECT_EQ(line.find("=-inf"), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace fd
