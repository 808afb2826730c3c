#pragma once

#include <string>
#include <vector>

#include "script/batch_options.h"

namespace fd {

// Grading a class: one lesson flown once for each scripted student, as the batch tool flies
// `--student STUDENT.fds LESSON`, side by side on worker threads, into one gradebook table
// whose rows are the batch tool's --report rows.
struct GradingRequest {
  std::string lesson;                 // the lesson's path, as the rows name it
  std::vector<std::string> students;  // student scripts, or folders of them (their *.fds)
  std::string report;                 // the gradebook appended to; empty: standard output
  int jobs = 1;
};

// The students in the table's order: every file given and every *.fds of every folder given,
// sorted by file name (then by path), so that the table is the same whatever the order given
// and whatever the number of jobs. Throws SweepError for a folder that cannot be read.
std::vector<std::string> students_in_order(const std::vector<std::string>& given,
                                           const std::string& lesson);

// Grades every student and writes their rows in that order, the header first when the table is
// new or empty. A student whose script cannot be read, or whose run the lesson stops with an
// error, has no row: the reason goes to standard error. Returns 0 when every student has a row,
// 2 otherwise; throws SweepError for a lesson that cannot be read or a table that cannot be
// written.
int grade_students(const GradingRequest& request, const BatchOptions& options);

}  // namespace fd
