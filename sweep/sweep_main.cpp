/*
 * Entry point of the sweep tool: it sets the locale, reads the command line and answers --help and
 * --version, then either hands the students to grade_students or flies a sweep. A sweep reads the
 * template and the sweep file into a SweepTable, opens the table and writes its header before any
 * flight. It then runs the chosen part's flights on o.jobs threads, writing each row as its result
 * arrives while Progress reports on standard error. Mistakes travel as CommandLineMistake or
 * SweepError exceptions, and sweep_main alone catches them, turning each, like any other
 * std::exception, into exit status 2.
 */
#include "sweep/sweep_main.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/command_options.h"
#include "core/format.h"
#include "core/text_codec.h"
#include "core/user_file.h"
#include "flightdeck_version.h"
#include "script/picture_use.h"
#include "sweep/csv.h"
#include "sweep/grade_students.h"
#include "sweep/progress.h"
#include "sweep/run_flights.h"
#include "sweep/sweep_error.h"
#include "sweep/sweep_table.h"
#include "sweep/table_file.h"

namespace fd {

namespace {

constexpr std::string_view kProgram = "flightdeck-sweep";

constexpr std::string_view kUsage =
    "Usage: flightdeck-sweep [-j N] [--part=K/N] [-o TABLE.csv] TEMPLATE SWEEP\n"
    "       flightdeck-sweep --lesson=LESSON [-j N] [--report=BOOK] STUDENT|DIR...\n"
    "       flightdeck-sweep map [OPTIONS] TABLE.csv X Y VALUE OUT.png\n"
    "       flightdeck-sweep --help | --version\n";

constexpr std::string_view kHelp =
    "Flies every combination of the SWEEP file's placeholder values through the batch\n"
    "script TEMPLATE (${name} stands for a value) and writes one CSV row per flight:\n"
    "the placeholders, the collected values and the status.\n"
    "With --lesson, grades each student script (each *.fds of a folder) against the\n"
    "lesson as 'flightdeck-batch --student STUDENT.fds LESSON.fds' does, and writes\n"
    "their gradebook rows, sorted by file name, as 'flightdeck-batch --report' does.\n\n";

// One table feeds both read_command_line and options_help, so the help lists exactly the options
// that are parsed.
constexpr ProgramOption kOptions[] = {
    {"jobs", 'j', "N", "fly N flights at a time, 1 to 1024 (default: one per core)"},
    {"part", 0, "K/N", "fly only the K-th of N consecutive chunks of the flights"},
    {"output", 'o', "FILE", "write the table to FILE instead of standard output"},
    {"lesson", 0, "FILE", "grade the student scripts given against the lesson FILE"},
    {"report", 0, "FILE",
     "with --lesson: append the students' rows to the gradebook FILE (CSV) instead of "
     "writing the table to standard output"},
};

constexpr std::string_view kAfterOptions =
    "\nThe map command draws VALUE over the placeholders X and Y of a table into a PNG\n"
    "picture ('flightdeck-sweep map --help' lists its options).\n"
    "Exit status 0 once the table or the picture is written, whatever the flights\n"
    "gave; 2 for a mistake on the command line, in the template or in the sweep file.\n";

struct Options {
  // Zero means -j was not given; parse_options then sets it to the number of cores.
  int jobs = 0;
  // part 1 of 1 is the whole sweep.
  std::int64_t part = 1;
  std::int64_t parts = 1;
  std::string output;
  std::string template_file;
  std::string sweep_file;
  std::string lesson;  // grading students: the lesson, and the operands are the students
  std::string report;
  std::vector<std::string> students;
};

// Accepts only text that is wholly a base-10 integer: empty text, a leading '+', trailing
// characters or a value beyond int64 give nullopt, so "8x" fails because from_chars stops at 'x'.
std::optional<std::int64_t> whole(std::string_view text) {
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// A mistake on the command line, worded as GNU tools word theirs.
struct CommandLineMistake {
  std::string what;
};

// Throws CommandLineMistake for a bad command line.
Options parse_options(const CommandLineWords& words) {
  Options o;
  for (const GivenOption& given : words.options) {
    const std::string_view v = given.value;
    if (given.name == "jobs") {
      const auto n = whole(v);
      if (!n || *n < 1 || *n > 1024)
        throw CommandLineMistake{"--jobs takes a number of jobs from 1 to 1024, not " + excerpt(v)};
      o.jobs = static_cast<int>(*n);
    } else if (given.name == "part") {
      // For "2/5", k is 2 and n is 5. Without a slash, substr(0, npos) is the whole text and n
      // stays nullopt, so "3" is refused. Capping n at kMaxFlights keeps part_range's products in
      // range.
      const auto slash = v.find('/');
      const auto k = whole(v.substr(0, slash));
      const auto n = slash == std::string_view::npos ? std::nullopt : whole(v.substr(slash + 1));
      if (!k || !n || *n < 1 || *n > kMaxFlights || *k < 1 || *k > *n)
        throw CommandLineMistake{"--part takes K/N with 1 <= K <= N, not " + excerpt(v)};
      o.part = *k;
      o.parts = *n;
    } else if (given.name == "output") {
      if (v.empty()) throw CommandLineMistake{"--output needs a file name"};
      o.output = v;
    } else if (given.name == "lesson" || given.name == "report") {
      // One branch serves both options; a second --lesson or --report is refused rather than
      // silently replacing the first.
      std::string& file = given.name == "lesson" ? o.lesson : o.report;
      if (v.empty())
        throw CommandLineMistake{"--" + std::string(given.name) + " needs a file name"};
      if (!file.empty())
        throw CommandLineMistake{"--" + std::string(given.name) + " is given twice: give it once"};
      file = v;
    }
  }
  // hardware_concurrency may return 0 when the count is unknown, so at least one job is kept. The
  // default applies to grading too.
  if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (!o.lesson.empty()) {
    // --part=1/1 passes, since it leaves parts at 1 just as omitting it does.
    if (!o.output.empty() || o.parts != 1)
      throw CommandLineMistake{"--lesson writes a gradebook: --report, not --output or --part"};
    if (words.operands.empty()) throw CommandLineMistake{"--lesson needs student scripts to grade"};
    // In grading mode the operands are students, so the two-file check below never applies.
    o.students = words.operands;
    return o;
  }
  if (!o.report.empty()) throw CommandLineMistake{"--report grades students: it needs --lesson"};
  if (words.operands.size() != 2)
    throw CommandLineMistake{"expected TEMPLATE and SWEEP, not " +
                             std::to_string(words.operands.size()) + " file names"};
  o.template_file = words.operands[0];
  o.sweep_file = words.operands[1];
  return o;
}

// A template or a sweep file: read whole before any flight, so bounded, and a regular file only.
std::string read_input(const std::string& path, std::string_view what) {
  FileText file = read_regular_file(path, kMaxSweepInputBytes, what);
  if (!file.reason.empty()) throw SweepError("cannot read " + excerpt(path) + ": " + file.reason);
  return std::move(file.text);
}

// The table must not take the place of what the sweep is made from.
void check_output_is_not_an_input(const Options& o) {
  // An output that does not exist yet cannot be an input. Comparing device and inode, with stat
  // following links, catches the same file reached by another path, such as ./t.fds or a link to
  // it.
  struct stat out {};
  if (::stat(o.output.c_str(), &out) != 0) return;
  for (const auto& [path, what] :
       {std::pair{o.template_file, "the template"}, std::pair{o.sweep_file, "the sweep file"}}) {
    struct stat in {};
    if (::stat(path.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
      throw SweepError("-o " + excerpt(o.output) + " is " + what +
                       ": the table would overwrite it");
  }
}

SweepTable read_sweep(const Options& o) {
  return read_sweep_table(read_input(o.template_file, "a template"), o.template_file,
                          read_input(o.sweep_file, "a sweep file"), o.sweep_file);
}

int fly_sweep(const Options& o, const BatchOptions& options) {
  const SweepTable sweep = read_sweep(o);
  const SweepPlan& plan = sweep.plan;
  // Flights that cannot read a picture draw none, as the headless build's.
  BatchOptions flight_options = options;
  // Dropping the surfaces keeps a sweep that reads no picture from drawing any.
  if (!sweep.may_read_pictures) flight_options.surfaces = nullptr;
  // A flight's error names the template's line: a filled line stands where its template line did.
  flight_options.script_name = o.template_file;
  // Runs before TableFile is made, so nothing is opened or created for a refused output; standard
  // output is never checked.
  if (!o.output.empty()) check_output_is_not_an_input(o);
  TableFile table(o.output);
  // A table that cannot be written is found before the flights, not after them all.
  table.write(csv_row(sweep.header()));

  // Only the flights [first, last) of this part are flown, and the progress counts just those.
  const FlightRange range = part_range(plan.count(), o.part, o.parts);
  // The second argument says whether standard error is a terminal.
  Progress progress(range.last - range.first, isatty(STDERR_FILENO) == 1);
  progress.update(0);
  run_flights(
      plan, range, o.jobs, flight_options,
      [&](std::int64_t index, const FlightResult& result) {
        // A row that cannot be written stops the sweep there, with the reason.
        table.write(csv_row(sweep.row(index, result)));
      },
      [&](std::int64_t done) { progress.update(done); });
  // Returns 0 whatever statuses the flights gave; table.finish makes the table whole under its
  // name, or throws SweepError.
  progress.finish();
  table.finish();
  return 0;
}

}  // namespace

int sweep_main(int argc, char** argv, const BatchOptions& options) {
  // As in the batch tool: shown texts follow the user's locale, script numbers never do. Set
  // once here, before any flight starts, and only read while they fly.
  std::setlocale(LC_ALL, "");
  // Runs while LC_NUMERIC is still the user's; after the next line it would see C's.
  use_locale_decimal_separator();
  std::setlocale(LC_NUMERIC, "C");

  const CommandLineWords words = read_command_line(argc, argv, kOptions);
  std::string help(kUsage);
  help.append(kHelp).append(options_help(kOptions)).append(kAfterOptions);
  // An answer, such as to --help or --version, ends the run with its status before any option is
  // checked.
  if (const auto status =
          answer_without_running(words, kProgram, help, version_words(kProgram, FD_VERSION)))
    return *status;
  try {
    const Options o = parse_options(words);
    // Grading takes only the lesson, the students, the report and the jobs; output and part were
    // refused earlier.
    if (!o.lesson.empty())
      return grade_students(
          {.lesson = o.lesson, .students = o.students, .report = o.report, .jobs = o.jobs},
          options);
    return fly_sweep(o, options);
  } catch (const CommandLineMistake& e) {
    // command_line_mistake words the message the way GNU tools do.
    std::cerr << command_line_mistake(kProgram, e.what);
    return 2;
  } catch (const SweepError& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "flightdeck-sweep: internal error: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace fd
