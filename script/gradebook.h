#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck/approach_score.h"
#include "script/lesson_report.h"

namespace fd {

// One run of a lesson as an instructor's gradebook keeps it: who flew which lesson when, how
// each check went and every value of the approach's score.
struct GradebookRow {
  std::string lesson;
  std::string student;
  std::string date;                 // YYYY-MM-DD
  std::vector<CheckResult> checks;  // as the report kept them, in the order graded
  std::int64_t passed = 0;
  std::int64_t failed = 0;
  ApproachScore score;
};

// The table's columns in plain words, one CSV line: the lesson, the student, the date, the
// result, the counts, each check, then every item of the score with its unit.
std::string gradebook_header();
// A run as one CSV line: the score's values exact, as `print` gives them; empty before they
// have one.
std::string gradebook_line(const GradebookRow& row);

// Appends `row` to the CSV file at `path`, its header first when the file is new or empty, in one
// write, so that runs side by side never interleave their rows. Returns why it could not, or an
// empty text.
std::string append_to_gradebook(const std::string& path, const GradebookRow& row);

// The date of a run: the day of SOURCE_DATE_EPOCH (seconds since 1970, as reproducible builds
// set it) when that is set, so that two gradebooks can be compared byte for byte; else today's,
// in UTC. Nothing when SOURCE_DATE_EPOCH is not a whole number of seconds.
std::optional<std::string> gradebook_date();

// The student's name a file gives: its name without the folder and the `.fds` ending.
std::string student_name_of(std::string_view path);

}  // namespace fd
