#include "batch/batch_main.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/fd_input.h"
#include "core/command_options.h"
#include "core/format.h"
#include "core/text_codec.h"
#include "core/user_file.h"
#include "flightdeck_version.h"
#include "names/name_listing.h"
#include "script/command_table.h"
#include "script/gradebook.h"
#include "script/gradebook_keeper.h"
#include "script/mistakes.h"
#include "script/picture_use.h"
#include "script/student_script.h"

namespace fd {

namespace {

constexpr std::string_view kProgram = "flightdeck-batch";

constexpr std::string_view kUsage =
    "Usage: flightdeck-batch [--student=STUDENT.fds] [SCRIPT]\n"
    "       flightdeck-batch --report=FILE.csv [--name=NAME] [OPTION]... [SCRIPT]\n"
    "       flightdeck-batch --names | --help | --version\n";

constexpr std::string_view kHelp =
    "Runs the flight-deck simulation headless from a script (standard input when\n"
    "SCRIPT is missing or \"-\") and prints what it asks for.\n\n";

constexpr ProgramOption kOptions[] = {
    {"student", 's', "FILE",
     "play FILE (run, click, press, release and scroll lines) as the "
     "student's inputs while the script runs the clock"},
    {"names", 0, "", "list every name scripts take, plain and own, and exit"},
    {"report", 0, "FILE",
     "append a row for this run to the gradebook FILE (CSV): lesson, student, date, "
     "each check and the score"},
    {"name", 0, "NAME", "the student's name in the gradebook (else the student's file name)"},
};

constexpr std::string_view kAfterOptions =
    "\nExit status 0; 1 when a check failed; 2 on any error. Each message names its\n"
    "place as FILE:LINE (<stdin> for standard input).\n\n";

// The commands, one a line with what it does, from the table every reader of scripts follows.
std::string command_help() {
  std::string text = "Commands (lesson lines last):\n";
  for (const CommandSpec& c : command_table()) text += help_entry(c.usage(), c.help, 24);
  return text;
}

// The student's script named by --student; prints why it cannot be used and returns null.
std::shared_ptr<const StudentScript> read_student(const std::string& path) {
  FileText file = read_regular_file(path, kMaxReadBytes, "a student's script");
  if (!file.reason.empty()) {
    std::cerr << "flightdeck-batch: cannot read " << excerpt(path) << ": " << file.reason << "\n";
    return nullptr;
  }
  std::istringstream in(std::move(file.text));
  try {
    return std::make_shared<const StudentScript>(read_student_script(in, path));
  } catch (const LineError& e) {
    std::cerr << "flightdeck-batch: " << e.message() << "\n";
    return nullptr;
  }
}

using OptionsFor = std::function<BatchOptions(bool may_read_pictures)>;

// A script that is a regular file of a reasonable size is read whole first, so that its options
// can follow what it asks for; a larger one is read as it runs, with pictures drawn. A read
// error must not pass for the script's end.
int run_regular(std::istream& in, const struct stat& info, std::string_view name,
                const OptionsFor& options_for) {
  if (static_cast<std::uint64_t>(info.st_size) > kMaxReadBytes)
    return run_script(in, std::cout, std::cerr, options_for(true));
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    std::cerr << "flightdeck-batch: cannot read " << excerpt(name) << "\n";
    return 2;
  }
  std::istringstream script(std::move(text));
  return run_script(script, std::cout, std::cerr,
                    options_for(script_may_read_pictures(script.view())));
}

// Standard input may be closed or a folder; a read error in it must not pass for its end. It
// may be a pipe or a terminal: it is read as it comes.
int run_standard_input(const OptionsFor& options_for) {
  struct stat info {};
  if (::fstat(STDIN_FILENO, &info) != 0) {
    std::cerr << "flightdeck-batch: cannot read standard input: " << std::strerror(errno) << "\n";
    return 2;
  }
  if (S_ISDIR(info.st_mode)) {
    std::cerr << "flightdeck-batch: cannot read standard input: it is a directory\n";
    return 2;
  }
  FdInputBuffer buffer(STDIN_FILENO);
  std::istream in(&buffer);
  if (S_ISREG(info.st_mode)) return run_regular(in, info, "standard input", options_for);
  return run_script(in, std::cout, std::cerr, options_for(true));
}

}  // namespace

int batch_main(int argc, char** argv, const BatchOptions& options) {
  return batch_main(argc, argv, [&options](bool) { return options; });
}

int batch_main(int argc, char** argv, const OptionsFor& options_for) {
  // Shown texts follow the user's locale; script numbers are read and written the same
  // everywhere.
  std::setlocale(LC_ALL, "");
  use_locale_decimal_separator();
  std::setlocale(LC_NUMERIC, "C");

  const CommandLineWords words = read_command_line(argc, argv, kOptions);
  std::string help(kUsage);
  help.append(kHelp).append(options_help(kOptions)).append(kAfterOptions).append(command_help());
  if (const auto status =
          answer_without_running(words, kProgram, help, version_words(kProgram, FD_VERSION)))
    return *status;
  std::optional<std::string> student;
  std::optional<std::string> report;
  std::optional<std::string> name;
  for (const GivenOption& o : words.options) {
    if (o.name == "names") {
      write_name_listing(std::cout);
      return 0;
    }
    if (o.name == "report" || o.name == "name") {
      std::optional<std::string>& given = o.name == "report" ? report : name;
      if (given) {
        std::cerr << command_line_mistake(
            kProgram, "--" + std::string(o.name) + " is given twice: give it once");
        return 2;
      }
      given = o.value;
      continue;
    }
    if (student) {
      std::cerr << command_line_mistake(kProgram, "--student is given twice: give it once");
      return 2;
    }
    student = o.value;
  }
  if (words.operands.size() > 1) {
    std::cerr << command_line_mistake(
        kProgram, "one script at a time, not " + std::to_string(words.operands.size()));
    return 2;
  }
  std::shared_ptr<const StudentScript> student_script;
  if (student) {
    student_script = read_student(*student);
    if (!student_script) return 2;
  }
  const std::string path = words.operands.empty() ? std::string("-") : words.operands.front();
  // The gradebook's row, filled as the lesson grades and at its end.
  std::optional<GradebookKeeper> gradebook;
  if (report) {
    const std::optional<std::string> date = gradebook_date();
    if (!date) {
      std::cerr << "flightdeck-batch: SOURCE_DATE_EPOCH must be a whole number of seconds\n";
      return 2;
    }
    gradebook.emplace(path == "-" ? std::string(kStandardInputName) : path,
                      name      ? *name
                      : student ? student_name_of(*student)
                                : std::string(),
                      *date);
  }
  const OptionsFor with_student = [&](bool may_read_pictures) {
    BatchOptions o = options_for(may_read_pictures);
    o.student = student_script;
    o.script_name = path == "-" ? std::string(kStandardInputName) : std::string(path);
    if (gradebook) gradebook->keep(o);
    return o;
  };
  const auto write_row = [&](int status) {
    if (!gradebook || !gradebook->graded()) return status;
    if (const std::string error = append_to_gradebook(*report, gradebook->row()); !error.empty()) {
      std::cerr << "flightdeck-batch: cannot write " << excerpt(*report) << ": " << error << "\n";
      return 2;
    }
    return status;
  };
  if (path == "-") return write_row(run_standard_input(with_student));

  // A script file is read line by line as it runs, so its size needs no bound; only a regular
  // file is taken (a pipe comes in on standard input).
  std::string reason;
  const int fd = open_regular_file(std::string(path), reason);
  if (fd < 0) {
    std::cerr << "flightdeck-batch: cannot read " << excerpt(path) << ": " << reason << "\n";
    return 2;
  }
  struct stat info {};
  ::fstat(fd, &info);  // a regular file, as opened
  FdInputBuffer buffer(fd);
  std::istream in(&buffer);
  const int status = run_regular(in, info, path, with_student);
  ::close(fd);
  return write_row(status);
}

}  // namespace fd
