// The conditions of lesson lines in the batch tool: their grammar, the mistakes refused when a
// line is read, and the instant at which a condition is found true.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "deck/inputs.h"
#include "deck/startup.h"
#include "script/condition.h"
#include "script/script_runner.h"
#include "tests/support/files.h"
#include "tests/support/in_process_script.h"

namespace fd {
namespace {

using testing::lines_of;
using testing::Outcome;
using testing::run;

constexpr int kChecksFailed = 1;
constexpr int kLineError = 2;

struct Holds {
  std::string condition;
  bool holds;
};

// At start-up: 1000 m, heading 180, Timer2 enabled and Timer3 not, the ILS letter green, no
// approach scored; the beam state set to the non-ASCII text it holds inside the beam.
TEST(Conditions, HoldAsWritten) {
  const std::string prefix = "set stan_wiazki_ILS \"Wiązka aktywna\"\nset dk -0.5\n";
  const std::vector<Holds> cases = {
      // Each comparison, numbers and whole numbers.
      {"wysokosc == 1000", true},
      {"wysokosc != 1000", false},
      {"wysokosc < 1000", false},
      {"wysokosc <= 1000", true},
      {"wysokosc > 999.5", true},
      {"wysokosc >= 1000.0001", false},
      {"wysokosc>=1e3", true},
      {"dk > -1", true},
      {"dk >= -0.5", true},
      {"time == 0", true},
      {"VScroll1.value < 180.5", true},
      {"VScroll1.value == 180", true},
      // Texts, with letters beyond ASCII, and their byte order.
      {"stan_wiazki_ILS == \"Wiązka aktywna\"", true},
      {"stan_wiazki_ILS != \"ILS nie wykryto\"", true},
      {"stan_auto_reg_kursu == \"A\"", true},
      {"Okno_wyswietlania[11].caption == \"Okno wyświetlania\"", true},
      {"Okno_wyswietlania[11].caption == \"Okno wyswietlania\"", false},
      {"Etykietka[1].caption < \"L\"", true},
      {"Etykietka[1].caption >= \"Komunikat przyziemienia\"", true},
      {"Etykietka[1].caption != \"a \\\"do\\\" within (\"", true},
      // Flags and colours.
      {"Timer2.enabled == true", true},
      {"Timer3.enabled != false", false},
      {"Okno_wyswietlania[4].fore == rgb(0,255,0)", true},
      {"Okno_wyswietlania[4].fore != rgb(0,255,0)", false},
      // and, or, not and parentheses: not binds tighter than and, and tighter than or.
      {"wysokosc > 0 and kurs == 180", true},
      {"wysokosc > 0 and kurs == 90", false},
      {"wysokosc < 0 or kurs == 180", true},
      {"not wysokosc < 0", true},
      {"not not wysokosc < 0", false},
      {"wysokosc < 0 and kurs == 90 or kurs == 180", true},
      {"wysokosc < 0 and (kurs == 90 or kurs == 180)", false},
      {"not wysokosc < 0 and kurs == 90", false},
      {"not (wysokosc < 0 and kurs == 90)", true},
      {"wysokosc > 0 or kurs == 90 and kurs == 1", true},
      {"(wysokosc>0)and(kurs==180)", true},
      {"((wysokosc > 0))", true},
      {std::string(100, '(') + "wysokosc > 0" + std::string(100, ')'), true},
      {"kurs == 1 or kurs == 2 or kurs == 180 and wysokosc > 0 and not time > 0", true},
      // A name with no value yet makes every comparison false.
      {"score_glide_path_rms < 1e9", false},
      {"score_glide_path_rms >= 0", false},
      {"score_verdict != \"catastrophe\"", false},
      {"not score_glide_path_rms < 1e9", true},
  };
  for (const Holds& c : cases) {
    const Outcome o = run(prefix + "expect " + c.condition + "\n");
    EXPECT_EQ(o.status, c.holds ? 0 : kChecksFailed) << c.condition << "\n" << o.err;
  }
}

struct Refused {
  std::string line;
  std::string reason;  // a fragment of it
};

// Every mistake is a line error when the line is read, before anything of it runs: here on
// line 2, after a line that printed.
TEST(Conditions, MistakesAreLineErrorsWhenRead) {
  const std::vector<Refused> cases = {
      {"expect", "missing condition"},
      {"expect wysokosc", "wysokosc needs a comparison (<, <=, >, >=, == or !=) and a value"},
      {"expect wysokosc 5", "needs a comparison (<, <=, >, >=, == or !=) and a value, not 5"},
      {"expect wysokosc = 5", "write == to compare, not ="},
      {"expect wysokosc ! 5", "write != or not, not !"},
      {"expect wysokosc <", "missing value after <"},
      {"expect wysokosc < )", "expected a value after <, not )"},
      {"expect nothing < 5", "unknown name nothing"},
      {"expect Okno_wyswietlania[26].caption == \"x\"", "no member 26"},
      {"expect wysokosc == \"1000\"",
       "wysokosc holds a number: compare it with a number, not \"1000\""},
      {"expect wysokosc < abc", "wysokosc holds a number: compare it with a number, not abc"},
      {"expect time > true", "time holds a number"},
      {"expect wysokosc < 1e999", "number out of range: 1e999"},
      {"expect wysokosc < nan", "not a finite number: nan"},
      {"expect stan_wiazki_ILS == 5",
       "stan_wiazki_ILS holds a text: compare it with a text in double quotes, not 5"},
      {"expect stan_wiazki_ILS == \"Wiazka aktywna\"",
       "stan_wiazki_ILS holds one of \"\", \"Wiązka aktywna\", \"ILS nie wykryto\", never "
       "\"Wiazka aktywna\""},
      {"expect score_verdict == 1", "score_verdict holds a text"},
      {"expect score_glide_path < \"x\"", "score_glide_path holds a number"},
      {"expect Timer2.enabled == 1", "Timer2.enabled is a flag"},
      {"expect Timer2.enabled < true", "Timer2.enabled is a flag"},
      {"expect Okno_wyswietlania[4].fore == \"rgb(0,255,0)\"", "is a colour"},
      {"expect Okno_wyswietlania[4].fore > rgb(0,0,0)", "is a colour"},
      {"expect Okno_wyswietlania[4].fore == rgb(0,256,0)", "is a colour"},
      {"expect (wysokosc > 0", "( without its )"},
      {"expect wysokosc > 0)", ") without its ("},
      {"expect wysokosc > 0 kurs < 5",
       "expected and, or or the end of the condition after 0, not kurs"},
      {"expect (wysokosc > 0 kurs < 5)", "expected and, or or ) after 0, not kurs"},
      {"expect wysokosc > 0 and", "missing condition after and"},
      {"expect and wysokosc > 0", "missing condition before and"},
      {"expect not", "missing condition after not"},
      {"expect ()", "missing condition before )"},
      {"expect \"x\" == wysokosc", "a comparison starts with a name, not \"x\""},
      {"expect 5 < wysokosc", "unknown name 5"},
      {"expect stan_wiazki_ILS == \"x", "unterminated quote"},
      {"run until", "missing condition"},
      {"run until within 5", "missing condition"},
      {"run until time > 5 within", "missing time in ms after within"},
      {"run until time > 5 within 1.5", "within time in ms must be a whole number"},
      {"run until time > 5 within -1", "within time in ms must be a whole number"},
      {"run until time > 5 within 1000000001", "from 0 to 1000000000"},
      {"run until time > 5 within 5 6", "extra argument 6"},
      {"run until (time > 5 within 5)", "expected and, or or ) after 5, not within"},
      {"when time > 5", "missing do COMMAND after the condition"},
      {"when time > 5 do", "missing command after do"},
      {"when do print time", "missing condition"},
      {"when time > 5 do run 5",
       "do takes click, press, release, scroll, set, print, save, trace, say, wind, turbulence, "
       "fail, repair or show, not run"},
      {"when time > 5 do fly",
       "do takes click, press, release, scroll, set, print, save, trace, say, wind, "
       "turbulence, fail, repair or show, not fly"},
      {"whenever time > 5 do when time > 6 do print time", "not when"},
      {"when time > 5 do \"print\" time", "command is written without quotes"},
      {"when time > 5 do print \"time\"", "name is written without quotes"},
      {"when time > 5 do say \"a\" b", "extra argument b"},
      {"when time > 5 do print", "missing name"},
      {"when time > 5 do print time nothing", "unknown name nothing"},
      {"when time > 5 do set time 5", "time cannot be set"},
      {"when time > 5 do set nothing 5", "unknown name nothing"},
      {"when time > 5 do say hello", "text is written in double quotes, not hello"},
      {"when time > 5 do print \"x", "unterminated quote"},
      {"say", "missing text"},
      {"say hello", "text is written in double quotes, not hello"},
      {"say \"a\" \"b\"", "extra argument \"b\""},
      {"score 1", "extra argument 1"},
      {"expect " + std::string(101, '(') + "time > 0" + std::string(101, ')'),
       "nested deeper than 100 parentheses and nots"},
      {"expect " +
           [] {
             std::string nots;
             for (int i = 0; i < 101; ++i) nots += "not ";
             return nots;
           }() +
           "time > 0",
       "nested deeper than 100 parentheses and nots"},
  };
  for (const Refused& c : cases) {
    const Outcome o = run("print time\n" + c.line + "\nrun 1000\nprint time\n");
    EXPECT_EQ(o.status, kLineError) << c.line;
    EXPECT_EQ(o.out, "time=0\n") << c.line;
    const std::string prefix = "flightdeck-batch: <stdin>:2: ";
    EXPECT_EQ(o.err.rfind(prefix, 0), 0u) << c.line << "\n" << o.err;
    EXPECT_NE(o.err.find(c.reason), std::string::npos) << c.line << "\n" << o.err;
    EXPECT_EQ(lines_of(o.err).size(), 1u) << o.err;
  }
}

// A condition as long as one may be, as one chain of comparisons, is read and checked at once;
// one comparison more is a line error that says the bound.
TEST(Conditions, ALongChainIsOneStepAndItsLengthIsBounded) {
  std::string chain = "time >= 0";
  for (int n = 1; n < Condition::kMaxComparisons - 1; ++n) chain += " and time >= 0";
  EXPECT_EQ(run("expect " + chain + " and time >= 0\nrun until " + chain + " or time < 0\n").status,
            0);
  const Outcome longer = run("expect " + chain + " and time >= 0 and time >= 0\n");
  EXPECT_EQ(longer.status, kLineError);
  EXPECT_NE(longer.err.find("<stdin>:1: a condition holds at most 1000 comparisons"),
            std::string::npos)
      << longer.err;
}

TEST(Conditions, FileWritingCommandsAreRefusedWhereFilesAreNot) {
  BatchOptions no_files;
  no_files.allow_files = false;
  for (const char* line : {"when time > 5 do save x.flight", "when time > 5 do trace x.csv 5 V"}) {
    const Outcome o = run(std::string(line) + "\n", no_files);
    EXPECT_EQ(o.status, kLineError) << line;
    EXPECT_NE(o.err.find("writes files, which this run does not allow"), std::string::npos)
        << o.err;
  }
}

struct Crossing {
  std::string condition;
  std::optional<std::int64_t> at;  // where the clock stands once it holds; none: never in 5 s
};

// Checked after each event: on the joystick poll's 100 ms, the autothrottle's 250 ms and the
// main tick's 500 ms instants, and never in between. A run until ends at the first event after
// which the condition holds, once every event due at that instant has run.
TEST(Conditions, TimeIsCheckedAtEachEvent) {
  const std::vector<Crossing> cases = {
      {"time >= 0", 0},
      {"time >= 1500", 1500},
      {"time > 1499", 1500},
      {"time > 1500", 1600},
      {"time == 750", 750},
      {"time > 1", 100},
      {"time > 1200 and time <= 1250", 1250},
      {"time == 725", {}},
      {"time > 1200 and time < 1250", {}},
  };
  for (const Crossing& c : cases) {
    const Outcome o = run("run until " + c.condition + " within 5000\nprint time\n");
    if (c.at) {
      EXPECT_EQ(o.status, 0) << c.condition << o.err;
      EXPECT_EQ(o.out, "time=" + std::to_string(*c.at) + "\n") << c.condition;
    } else {
      EXPECT_EQ(o.status, kChecksFailed) << c.condition;
      EXPECT_EQ(o.out, "time=5000\n") << c.condition;
    }
  }
}

// The bound is kept to the millisecond: met at the bound passes, one short fails and leaves
// the clock at the bound.
TEST(Conditions, WithinIsExact) {
  EXPECT_EQ(run("run until time >= 1500 within 1500\n").status, 0);
  const Outcome short_of_it = run("run until time >= 1500 within 1499\nprint time\n");
  EXPECT_EQ(short_of_it.status, kChecksFailed);
  EXPECT_EQ(short_of_it.out, "time=1499\n");
  EXPECT_EQ(short_of_it.err,
            "flightdeck-batch: <stdin>:1: time at least 1500 ms not reached within 1499 ms; it was "
            "1499 ms\n"
            "flightdeck-batch: 1 of 1 checks failed\n");
}

// The climb's altitude crosses each bound at the event the simulation itself reaches it at,
// found here by running the events one by one.
TEST(Conditions, AValueIsCaughtAtTheEventThatCrossesItsBound) {
  for (const double bound : {1000.5, 1100.0, 1234.5, 1499.0}) {
    Sim sim;
    form_load(sim);
    form_activate(sim);
    operator_scroll(sim, 6, 1500);
    Scheduler& t = sim.p.timers;
    std::int64_t event_at = -1;
    while (t.now() < 600000) {
      ASSERT_TRUE(t.run_next());
      if (sim.s.wysokosc > bound) {
        event_at = t.now();
        break;
      }
    }
    ASSERT_GE(event_at, 0) << bound;
    while (t.next_due() == t.now()) t.run_next();  // the rest of that instant

    const std::string b = std::to_string(bound);
    const Outcome o =
        run("scroll VScroll6 1500\nwhen wysokosc > " + b + " do print time\nrun until wysokosc > " +
            b + " within 600000\nprint time wysokosc\n");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> lines = lines_of(o.out);
    ASSERT_EQ(lines.size(), 3u) << o.out;
    EXPECT_EQ(lines[0], "time=" + std::to_string(event_at)) << bound;
    EXPECT_EQ(lines[1], "time=" + std::to_string(t.now())) << bound;
    EXPECT_EQ(std::stod(lines[2].substr(lines[2].find('=') + 1)), sim.s.wysokosc) << bound;
  }
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

using testing::Outcome;
using testing::run;

// What a lesson prints and what its messages show holds no control byte: a `say` text is
// escaped as a message escapes it, and a failed check shows its condition as an excerpt.
std::string repeated_or(int count) {
  std::string more;
  for (int i = 0; i < count; ++i) more += " or wysokosc < -" + std::to_string(i + 1);
  return more;
}

struct Shown {
  std::string script;
  std::string out;         // all of standard output
  std::string err_starts;  // the first line of standard error starts so
};

TEST(LessonText, SaidTextsAndMessagesAreEscapedAndCut) {
  const std::string long_condition = "wysokosc < 0" + repeated_or(20);
  std::string long_words = "altitude below 0 m";
  for (int i = 1; i <= 20; ++i) long_words += " or altitude below -" + std::to_string(i) + " m";
  const std::vector<Shown> cases = {
      {"say \"bell\\x07 escape\\x1b[2J cr\\r lf\\n tab\\t c1\\xc2\\x9b raw\\xff\"\n",
       "say: bell\\x07 escape\\x1b[2J cr\\r lf\\n tab\\t c1\\xc2\\x9b raw\\xff\n", ""},
      {"say \"Wiązka aktywna: \\\"A\\\" \\\\ ok\"\n", "say: Wiązka aktywna: \"A\" \\ ok\n", ""},
      {"expect wysokosc\t<\t0\n", "",
       "flightdeck-batch: <stdin>:1: expected altitude below 0 m; it was 1000 m\n"},
      // The speed is held in m/s and read, as on the panel, in km/h.
      {"expect V >= 50 and speed <= 60\n", "",
       "flightdeck-batch: <stdin>:1: expected speed between 180 km/h and 216 km/h; it was 350 "
       "km/h\n"},
      {"expect " + long_condition + "\n", "",
       "flightdeck-batch: <stdin>:1: expected " + long_words.substr(0, 400) + "... (" +
           std::to_string(long_words.size()) + " bytes); it was 1000 m\n"},
      {"set zadanie_kursu \"" + std::string(200, 'k') + "\"\nexpect zadanie_kursu == \"x\"\n", "",
       "flightdeck-batch: <stdin>:2: expected tower request \"x\"; it was \"" +
           std::string(80, 'k') + "\"... (200 bytes)\n"},
  };
  for (const Shown& c : cases) {
    const Outcome o = run(c.script);
    EXPECT_EQ(o.out, c.out) << c.script;
    EXPECT_EQ(o.err.substr(0, c.err_starts.size()), c.err_starts) << c.script;
    for (const char ch : o.out + o.err)
      EXPECT_FALSE((static_cast<unsigned char>(ch) < 0x20 && ch != '\n') || ch == 0x7F) << c.script;
  }
}

// A line whose command changes what an earlier line reads, and a later line that puts it back
// within the same event: the earlier line sees the change at the next event, as a check of every
// line at every event would.
TEST(Watched, AChangeMadeAndUndoneWithinAnEventIsSeenWhereItLasts) {
  const Outcome o =
      run("whenever Ti_regulatora_predkosci == 15 do set klapy_zadane 40\n"
          "whenever klapy_zadane == 40 do print time\n"
          "whenever klapy_zadane == 40 do set klapy_zadane 0\n"
          "whenever Ti_regulatora_predkosci == 15 do set Ti_regulatora_predkosci 16\n"
          "run 2000\n");
  ASSERT_EQ(o.status, 0) << o.err;
  std::string expected;
  for (int t = 250; t <= 2000; t += 250) expected += "time=" + std::to_string(t) + "\n";
  EXPECT_EQ(o.out, expected);
}

}  // namespace
}  // namespace fd
