/*
 * Grades a class by flying one lesson once for each student script on worker threads and gathering
 * each run's gradebook row. students_in_order expands folders and fixes the order. grade_students
 * reads the lesson once, and its workers take student indexes from a shared atomic counter. grade
 * flies one student on its own copy of the options, with a GradebookKeeper given those options
 * before the run. Results land in a vector indexed like the students, so rows and error lines come
 * out in sorted order after every worker has joined, whatever the number of jobs.
 */
#include "sweep/grade_students.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "core/text_codec.h"
#include "core/user_file.h"
#include "script/gradebook.h"
#include "script/gradebook_keeper.h"
#include "script/mistakes.h"
#include "script/picture_use.h"
#include "script/script_runner.h"
#include "script/student_script.h"
#include "sweep/discarded_output.h"
#include "sweep/sweep_error.h"
#include "sweep/sweep_file.h"

namespace fd {

namespace {

constexpr std::string_view kProgram = "flightdeck-sweep";

// One student's run: the row when the lesson graded it to its end, else why not.
struct Graded {
  std::optional<GradebookRow> row;
  std::string error;
};

Graded grade(const std::string& lesson_text, const std::string& student_path,
             const std::string& date, const GradingRequest& request, const BatchOptions& base) {
  FileText file = read_regular_file(student_path, kMaxReadBytes, "a student's script");
  if (!file.reason.empty())
    return {{}, "cannot read " + excerpt(student_path) + ": " + file.reason};
  std::istringstream student_text(std::move(file.text));
  // Each student gets a copy, so setting the student script here never touches the shared base
  // that the other workers read.
  BatchOptions options = base;
  try {
    options.student =
        std::make_shared<const StudentScript>(read_student_script(student_text, student_path));
  } catch (const LineError& e) {
    return {{}, e.message()};
  }
  // The keeper is handed the options before the lesson runs. Whether it produced a row is asked
  // only afterwards, through graded().
  GradebookKeeper keeper(request.lesson, student_name_of(student_path), date);
  keeper.keep(options);
  std::istringstream lesson(lesson_text);
  DiscardedOutput said;  // what the lesson says is not the table's
  std::ostream dropped(&said);
  ScriptEnd end;
  // A run on a worker thread: whatever it throws ends it, not the program.
  try {
    end = run_script_to_end(lesson, dropped, options, options.at_end);
  } catch (const std::exception& e) {
    end = {2, std::string("internal error: ") + e.what()};
  }
  // A run with no row reports the run's own error when it has one, else "not graded". An internal
  // error caught above also ends up here.
  if (!keeper.graded())
    return {{}, excerpt(student_path) + ": " + (end.error.empty() ? "not graded" : end.error)};
  return {keeper.row(), {}};
}

}  // namespace

std::vector<std::string> students_in_order(const std::vector<std::string>& given,
                                           const std::string& lesson) {
  namespace fs = std::filesystem;
  std::vector<std::string> students;
  for (const std::string& path : given) {
    std::error_code ec;
    // Because an error code is passed, a path that does not exist or cannot be examined counts as
    // not a folder and is kept as a student file. Its failure then shows up later as that
    // student's "cannot read" line rather than stopping the whole class.
    if (!fs::is_directory(path, ec)) {
      students.push_back(path);
      continue;
    }
    fs::directory_iterator entries(path, ec);
    if (ec) throw SweepError("cannot read " + excerpt(path) + ": " + ec.message());
    for (const fs::directory_entry& entry : entries) {
      const fs::path& p = entry.path();
      std::error_code same_ec;
      // A lesson kept in its students' folder is not one of them.
      if (p.extension() != ".fds" || fs::equivalent(p, lesson, same_ec)) continue;
      // Only regular files are taken. Folders, other kinds of entries named *.fds and entries
      // whose type cannot be read are skipped.
      if (entry.is_regular_file(same_ec)) students.push_back(p.string());
    }
  }
  if (students.size() > static_cast<std::size_t>(kMaxFlights))
    throw SweepError("more than " + std::to_string(kMaxFlights) + " students");
  // Example: dir1/bob.fds and dir0/ann.fds sort as ann, then bob. Two alice.fds in different
  // folders fall back to comparing their full paths.
  std::sort(students.begin(), students.end(), [](const std::string& a, const std::string& b) {
    const std::string name_a = fs::path(a).filename().string();
    const std::string name_b = fs::path(b).filename().string();
    return name_a != name_b ? name_a < name_b : a < b;
  });
  return students;
}

int grade_students(const GradingRequest& request, const BatchOptions& options) {
  FileText lesson_file = read_regular_file(request.lesson, kMaxReadBytes, "a lesson");
  if (!lesson_file.reason.empty())
    throw SweepError("cannot read " + excerpt(request.lesson) + ": " + lesson_file.reason);
  const std::string lesson_text = std::move(lesson_file.text);
  // Read once, so every row of this class carries the same date.
  const std::optional<std::string> date = gradebook_date();
  if (!date) throw SweepError("SOURCE_DATE_EPOCH must be a whole number of seconds");
  const std::vector<std::string> students = students_in_order(request.students, request.lesson);

  // As the batch tool runs a lesson: named as given, with pictures only when it may read one.
  BatchOptions base = options;
  base.script_name = request.lesson;
  if (!script_may_read_pictures(lesson_text)) base.surfaces = nullptr;

  // Each result in its student's place, written in that order once all have flown.
  std::vector<Graded> graded(students.size());
  std::atomic<std::size_t> next{0};
  {
    std::vector<std::jthread> workers;
    // There are never more threads than students: jobs 8 with 3 students starts 3 workers. With no
    // students none start, and only the header is printed when writing to standard output.
    const std::size_t jobs =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(1, request.jobs)), students.size());
    for (std::size_t j = 0; j < jobs; ++j)
      workers.emplace_back([&] {
        // Each worker claims the next unclaimed index until the counter passes the end, so each
        // slot of graded is written by exactly one worker. The jthreads join when this block ends,
        // before graded is read.
        for (std::size_t i = next++; i < students.size(); i = next++)
          graded[i] = grade(lesson_text, students[i], *date, request, base);
      });
  }

  int status = 0;
  std::string table;
  for (const Graded& g : graded) {
    if (!g.row) {
      std::cerr << kProgram << ": " << g.error << "\n";
      status = 2;
      continue;
    }
    if (request.report.empty()) {
      table += gradebook_line(*g.row);
      continue;
    }
    // Rows are appended one at a time, so a write failure throws after the earlier students' rows
    // are already in the gradebook.
    if (const std::string error = append_to_gradebook(request.report, *g.row); !error.empty())
      throw SweepError("cannot write " + excerpt(request.report) + ": " + error);
  }
  // Standard output gets the header and all the rows in one go, only after every student is
  // handled. The error lines have already gone to standard error.
  if (request.report.empty()) std::cout << gradebook_header() << table << std::flush;
  return status;
}

}  // namespace fd
