// A lesson's report keeps a bounded count of checks whatever the lesson grades: the first few of
// each line, a thousand in all, and counts of the rest, each line's apart.
#include "script/lesson_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fd {
namespace {

struct Graded {
  long long line;
  int times;
  bool passed = false;
};

struct Case {
  const char* what;
  std::vector<Graded> graded;
  std::size_t kept;
  std::vector<LessonReport::NotKept> not_kept;
  std::int64_t elsewhere;
};

TEST(LessonReport, KeepsTheFirstOfEachLineAndCountsTheRest) {
  constexpr int kPerLine = LessonReport::kKeptPerLine;
  std::vector<Graded> many_lines;
  for (long long line = 1; line <= 2500; ++line) many_lines.push_back({line, 2});
  const std::vector<Case> cases = {
      {"a few checks, all kept", {{3, 1}, {4, 1, true}, {7, 1}}, 3, {}, 0},
      {"one line failing again and again",
       {{5, 4'000'000}},
       kPerLine,
       {{5, 4'000'000 - kPerLine}},
       0},
      {"passed checks past the bound are not counted as failures",
       {{2, kPerLine + 5, true}},
       kPerLine,
       {},
       0},
      {"two lines, each its own count",
       {{1, kPerLine + 1}, {2, kPerLine + 3}, {1, 2}},
       2 * kPerLine,
       {{1, 3}, {2, 3}},
       0},
      // 2500 lines failing twice: the first thousand failures kept (lines 1 to 500), then each
      // line counted apart up to the bound of counted lines, and the rest together.
      {"more lines than are counted apart",
       many_lines,
       LessonReport::kMaxKept,
       {},
       2 * 2500 - static_cast<std::int64_t>(LessonReport::kMaxKept) -
           2 * static_cast<std::int64_t>(LessonReport::kMaxUncountedLines)},
  };
  for (const Case& c : cases) {
    LessonReport report;
    std::int64_t total = 0, failed = 0;
    for (const Graded& g : c.graded)
      for (int i = 0; i < g.times; ++i) {
        report.add({CheckResult::Kind::command, g.line, "", g.passed, 0, "message"});
        ++total;
        failed += g.passed ? 0 : 1;
      }
    EXPECT_EQ(report.checks.size(), c.kept) << c.what;
    EXPECT_EQ(report.total(), total) << c.what;
    EXPECT_EQ(report.failures(), failed) << c.what;
    EXPECT_EQ(report.not_kept_elsewhere, c.elsewhere) << c.what;
    if (c.elsewhere == 0) {
      ASSERT_EQ(report.not_kept.size(), c.not_kept.size()) << c.what;
      for (std::size_t i = 0; i < c.not_kept.size(); ++i) {
        EXPECT_EQ(report.not_kept[i].line, c.not_kept[i].line) << c.what;
        EXPECT_EQ(report.not_kept[i].failed, c.not_kept[i].failed) << c.what;
      }
    } else {
      EXPECT_EQ(report.not_kept.size(), LessonReport::kMaxUncountedLines) << c.what;
    }
  }
}

}  // namespace
}  // namespace fd
