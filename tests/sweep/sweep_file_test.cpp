/*
 * Tests the sweep-file reader, the script template and the plan. They cover the forms a line of
 * values can take, the exact message for each malformed sweep file or template, the order in which
 * the plan lists combinations, and how part_range splits flights into parts. The plan helper
 * copies the tool's order: the template is parsed first and its placeholders are passed to
 * read_sweep_file, so unknown keys are checked against them. Errors come out as SweepError, whose
 * message holds the file, the line and the reason.
 */
#include "sweep/sweep_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sweep/script_template.h"
#include "sweep/sweep_error.h"
#include "sweep/sweep_plan.h"

namespace fd {
namespace {

// As flightdeck-sweep reads them: the template first, so the sweep file's keys are checked
// against its placeholders.
SweepPlan plan(const std::string& sweep, const std::string& script) {
  // The ScriptTemplate constructor can already throw SweepError for a bad template, before the
  // sweep file is read.
  ScriptTemplate t(script, "t.fds");
  std::istringstream in(sweep);
  SweepDefinition definition = read_sweep_file(in, "s.sweep", &t.placeholders());
  return SweepPlan(std::move(t), std::move(definition), "t.fds", "s.sweep");
}

struct ValuesCase {
  std::string line;
  std::vector<std::string> values;
};

class SweepValues : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(SweepValues, LineGivesTheseValues) {
  std::istringstream in("# a comment\n\n" + GetParam().line + "\n");
  const SweepDefinition definition = read_sweep_file(in, "s.sweep");
  ASSERT_EQ(definition.placeholders.size(), 1u);
  EXPECT_EQ(definition.placeholders[0].name, "v");
  EXPECT_EQ(definition.placeholders[0].line, 3);
  EXPECT_EQ(definition.placeholders[0].values, GetParam().values);
}

// A range includes its end only when a step lands on it: 60..99 step 20 stops at 80. Without a
// step, the step is 1. Values take as many decimals as the step: 0.25 gives two and 0.1 gives one.
// A negative step counts down, and equal ends give a single value.
INSTANTIATE_TEST_SUITE_P(
    Forms, SweepValues,
    ::testing::Values(ValuesCase{"v = 60..100 step 20", {"60", "80", "100"}},
                      ValuesCase{"v = 60..99 step 20", {"60", "80"}},
                      ValuesCase{"v=-2..1", {"-2", "-1", "0", "1"}},
                      ValuesCase{"v = 0..1 step 0.25", {"0.00", "0.25", "0.50", "0.75", "1.00"}},
                      ValuesCase{"v = 0..0.3 step 0.1", {"0.0", "0.1", "0.2", "0.3"}},
                      ValuesCase{"v = 200..60 step -70", {"200", "130", "60"}},
                      ValuesCase{"v = 5..5 step 3", {"5"}},
                      ValuesCase{"v = [220, 250,280]", {"220", "250", "280"}},
                      ValuesCase{"v = [\xC5\x82, A]", {"\xC5\x82", "A"}},
                      ValuesCase{"v = 7", {"7"}},
                      // A comment starts at a # that begins a word; a # inside one is kept.
                      ValuesCase{"v = 60..100 step 20   # a range", {"60", "80", "100"}},
                      ValuesCase{"v = 1..2\t#step 1", {"1", "2"}},
                      ValuesCase{"v = [a#1, b] # a list", {"a#1", "b"}},
                      ValuesCase{"v = 7# # seven", {"7#"}}));

TEST(SweepFile, CollectTakesACommentAtTheEndOfItsLines) {
  // Collect lines add up across lines, in order. A lone # at the end of a line is also a comment.
  std::istringstream in("collect = wysokosc, V  # where and how fast\ncollect = kurs #\n");
  const SweepDefinition definition = read_sweep_file(in, "s.sweep");
  std::vector<std::string> names;
  for (const Collected& c : definition.collected) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"wysokosc", "V", "kurs"}));
}

struct BadCase {
  std::string sweep;
  std::string script;
  std::string message;  // the whole message: file, line and reason
};

class BadSweep : public ::testing::TestWithParam<BadCase> {};

// The plan itself is thrown away; only whether it throws, and the exact message, matter.
TEST_P(BadSweep, IsRefusedWithLineAndReason) {
  try {
    plan(GetParam().sweep, GetParam().script);
    FAIL() << "accepted";
  } catch (const SweepError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

const std::string kScript = "set xp ${x}\nrun 1000\nset yp ${y}\n";

// Each message names the sweep file's line, except a missing placeholder, which names the
// template's line. Keys are listed as collect first, then the template's placeholders in order. A
// range over 1000000 values is refused, and a long value is cut to 80 bytes with its full size
// added.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadSweep,
    ::testing::Values(
        BadCase{"x = 1\ny = 2\nz = 3\n", kScript,
                "s.sweep:3: unknown key z: the template has no ${z} (the keys are collect, x, "
                "y)"},
        BadCase{"x = 1\ny = 2\ncolect = wysokosc, V\n", kScript,
                "s.sweep:3: unknown key colect: the template has no ${colect} (the keys are "
                "collect, x, y)"},
        BadCase{"x = 1\n", kScript,
                "t.fds:3: placeholder ${y} is not given by the sweep file "
                "s.sweep"},
        BadCase{"x = 10..1 step 2\n", kScript,
                "s.sweep:1: the range is empty: 10..1 step 2 gives no value"},
        BadCase{"y = 1\n\nx = 1..10 step 0\n", kScript,
                "s.sweep:3: a step of 0 never reaches the end"},
        BadCase{"x = []\n", kScript, "s.sweep:1: the list is empty"},
        BadCase{"x = [1, 2\n", kScript, "s.sweep:1: the list has no closing ]"},
        BadCase{"x 1..2\n", kScript, "s.sweep:1: expected NAME = VALUES or collect = NAMES"},
        BadCase{"x = 1..\n", kScript, "s.sweep:1: the range has no end: START..END [step STEP]"},
        BadCase{"x = 1..5 by 2\n", kScript,
                "s.sweep:1: a range is written START..END or START..END step STEP"},
        BadCase{"x = 1..1e3\n", kScript,
                "s.sweep:1: the end must be a decimal number, not \"1e3\""},
        BadCase{"x = 1\nx = 2\n", kScript, "s.sweep:2: placeholder x is given twice"},
        BadCase{"2x = 1\n", kScript,
                "s.sweep:1: \"2x\" is not a placeholder name (a letter or _, then letters, "
                "digits or _)"},
        BadCase{"x = 1\ny = 2\ncollect = wysokosc, nosuch\n", kScript,
                "s.sweep:3: cannot collect: unknown name nosuch"},
        BadCase{"x = 1\ny = 2\ncollect = wysokosc V\n", kScript,
                "s.sweep:3: \"wysokosc V\" is not one name: separate names with commas"},
        BadCase{"x = 0..10000000\ny = 0..1\n", kScript,
                "s.sweep:1: the range gives 10000001 values, more than 1000000"},
        // Three dots would read as 0 to .10, a single value.
        BadCase{"x = 0...10\ny = 1\n", kScript,
                "s.sweep:1: a range has two dots between its ends (START..END), not three"},
        // What the file says is shown short and safe to print.
        BadCase{"x = [a\x1b[2Jb, c]\ny = 1\n", kScript,
                "s.sweep:1: the value \"a\\x1b[2Jb\" is not one word (no spaces, commas, quotes "
                "or brackets)"},
        BadCase{"x = 1.." + std::string(1000, 'x') + "\n", kScript,
                "s.sweep:1: the end must be a decimal number, not \"" + std::string(80, 'x') +
                    "\"... (1000 bytes)"}));

// These are refused when the template is built. The snapshot line is refused even when indented.
TEST(ScriptTemplate, RefusesMalformedPlaceholdersAndSnapshots) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"run 1\nset xp ${x\n", "t.fds:2: ${ without a closing } on the same line"},
      {"set xp ${1x}\n",
       "t.fds:1: \"${1x}\" is not a placeholder: ${NAME}, NAME a letter or _, "
       "then letters, digits or _"},
      {"run 1\n  snapshot a.png\n",
       "t.fds:2: snapshot cannot be used in a sweep: flights run side by side without a window"},
  };
  for (const auto& [text, message] : cases) {
    try {
      ScriptTemplate t(text, "t.fds");
      ADD_FAILURE() << "accepted " << text;
    } catch (const SweepError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

// Two values of x times three of y give six flights, and index = x position * 3 + y position. So
// index 4 is x 2 (position 1) with y b (position 1). Only ${NAME} forms are replaced: $HOME stays
// as written, and ${x} is filled in both places.
TEST(SweepPlan, LastPlaceholderVariesFastest) {
  const SweepPlan p =
      plan("x = 1..2\ny = [a, b, c]\ncollect = wysokosc,Okno_wyswietlania[25].caption\n",
           "set xp ${x} ${y}$HOME ${x}\n");
  ASSERT_EQ(p.count(), 6);
  EXPECT_EQ(p.values(0), (std::vector<std::string>{"1", "a"}));
  EXPECT_EQ(p.values(2), (std::vector<std::string>{"1", "c"}));
  EXPECT_EQ(p.values(4), (std::vector<std::string>{"2", "b"}));
  EXPECT_EQ(p.script(4), "set xp 2 b$HOME 2\n");
}

// For each count and number of parts, part k must start where part k-1 ended, the first must start
// at 0, and the last must end at count. No part may hold more than count / n + 1 flights, so count
// 1 split 9 ways leaves most parts empty.
TEST(SweepPlan, PartsCoverEveryFlightOnceInOrder) {
  for (std::int64_t count : {1, 7, 200}) {
    for (std::int64_t n : {1, 2, 3, 8, 9}) {
      std::int64_t next = 0;
      for (std::int64_t k = 1; k <= n; ++k) {
        // k counts from 1, as on the --part command line.
        const FlightRange r = part_range(count, k, n);
        EXPECT_EQ(r.first, next) << count << " " << k << "/" << n;
        EXPECT_GE(r.last, r.first);
        EXPECT_LE(r.last - r.first, count / n + 1);
        next = r.last;
      }
      EXPECT_EQ(next, count);
    }
  }
}

}  // namespace
}  // namespace fd
