#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "deck/approach_score.h"
#include "panel/model/observers.h"

namespace fd {

// One graded line of a lesson.
struct CheckResult {
  enum class Kind {
    expect,     // `expect COND`
    run_until,  // `run until COND within MS`, or a `run until` that ran as long as a line may
    command,    // the command of a `when` or `whenever` that could not be carried out
  };
  Kind kind = Kind::expect;
  long long line = 0;
  std::string what;  // the condition as written; for a command, the whole `when …` line
  bool passed = false;
  std::int64_t at_ms = 0;  // the virtual time it was graded at
  // For a failure, the message the batch tool shows after its name and the line's place: the
  // condition and the values of its names ("expected wysokosc > 1490 (wysokosc=1485.25)").
  std::string message = {};
};

// The graded lines of a script, in the order they were graded. A `whenever` line may fail at
// every event for days of flight, so what is kept is bounded: the first kKeptPerLine checks of
// each line, kMaxKept in all; the others are only counted, each line's failures apart (for the
// first kMaxUncountedLines lines that have any).
struct LessonReport {
  static constexpr int kKeptPerLine = 10;
  static constexpr std::size_t kMaxKept = 1000;
  static constexpr std::size_t kMaxUncountedLines = 1000;

  // Failures that were graded but not kept, by line, in the order their lines first had one.
  struct NotKept {
    long long line = 0;
    std::int64_t failed = 0;
  };

  std::vector<CheckResult> checks;  // the kept ones
  std::vector<NotKept> not_kept;
  std::int64_t not_kept_elsewhere = 0;  // failures not kept on lines beyond those of `not_kept`

  // Whether the next check of `line` would be kept: one that would not needs no words.
  bool keeps(long long line) const {
    const auto it = kept_by_line_.find(line);
    return (it == kept_by_line_.end() || it->second < kKeptPerLine) && checks.size() < kMaxKept;
  }

  // Grades one line; true when the check is kept (and so shown as it happens).
  bool add(CheckResult check) {
    ++graded_;
    if (!check.passed) ++failed_;
    int& kept_here = kept_by_line_[check.line];
    if (kept_here < kKeptPerLine && checks.size() < kMaxKept) {
      ++kept_here;
      checks.push_back(std::move(check));
      return true;
    }
    if (kept_here == 0) kept_by_line_.erase(check.line);
    if (check.passed) return false;
    if (const auto it = not_kept_at_.find(check.line); it != not_kept_at_.end()) {
      ++not_kept[it->second].failed;
    } else if (not_kept.size() < kMaxUncountedLines) {
      not_kept_at_.emplace(check.line, not_kept.size());
      not_kept.push_back({check.line, 1});
    } else {
      ++not_kept_elsewhere;
    }
    return false;
  }

  // What the report holds at a moment, to go back to when the flight goes back there: checks
  // are only ever added, so the kept ones are a prefix of the later report's.
  struct Tally {
    std::size_t kept = 0;
    std::vector<NotKept> not_kept;
    std::int64_t not_kept_elsewhere = 0;
    std::int64_t graded = 0;
    std::int64_t failed = 0;
  };
  Tally tally() const { return {checks.size(), not_kept, not_kept_elsewhere, graded_, failed_}; }
  // Forgets every check graded since `t` was taken.
  void rewind_to(const Tally& t) {
    if (t.kept < checks.size()) checks.resize(t.kept);
    not_kept = t.not_kept;
    not_kept_elsewhere = t.not_kept_elsewhere;
    graded_ = t.graded;
    failed_ = t.failed;
    kept_by_line_.clear();
    for (const CheckResult& c : checks) ++kept_by_line_[c.line];
    not_kept_at_.clear();
    for (std::size_t i = 0; i < not_kept.size(); ++i) not_kept_at_.emplace(not_kept[i].line, i);
  }

  // Every graded line, kept or not, and those that failed.
  std::int64_t total() const { return graded_; }
  std::int64_t failures() const { return failed_; }
  bool passed() const { return failed_ == 0; }

 private:
  std::int64_t graded_ = 0;
  std::int64_t failed_ = 0;
  std::unordered_map<long long, int> kept_by_line_;         // at most kMaxKept lines
  std::unordered_map<long long, std::size_t> not_kept_at_;  // a line's place in `not_kept`
};

// What a lesson says and grades as it goes, for whoever runs the script to hear (the batch
// tool, the window's lesson pane), each listener on its own. They are told from inside the
// clock's advance too (a `when`'s `say`, a `run until` handed to a window), so a listener must
// not move the clock.
struct LessonEvents {
  // A `say` line's text, unquoted, its control bytes written as `print` writes them; the batch
  // tool prints it as `say: TEXT` on its output anyway.
  Observers<const std::string&> said;
  // A `show` line: the control it points at (`heading_bar`), to be framed in the window until
  // the next `say`; the batch tool, with nothing to frame, only checks the name.
  Observers<const std::string&> shown;
  // Every graded line the report keeps, as it is graded, passed or failed; the others are
  // counted in the report.
  Observers<const CheckResult&> checked;
  // A `score` line, with the approach's score as it stands (its items: score_items()); the batch
  // tool prints them anyway.
  Observers<const ApproachScore&> scored;
  // The student's rewind took the lesson back with the flight: of the checks told so far, only
  // the first `kept` stand; the others were undone.
  Observers<std::size_t> moved_back;
};

}  // namespace fd
