#include "batch/batch_main.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <iostream>
#include <string_view>

#include "batch/fd_input.h"
#include "core/format.h"
#include "core/text_codec.h"
#include "deck/user_file.h"

namespace fd {

namespace {

constexpr std::string_view kUsage =
    "usage: flightdeck-batch [SCRIPT]\n"
    "       flightdeck-batch --help | --version\n"
    "Runs the flight-deck simulation headless from a script (standard input when SCRIPT is\n"
    "missing or \"-\"). Commands: run MS, step [N], tick [N], fire TIMER [N], click NAME [INDEX],\n"
    "press/release Etykietka N, scroll BAR VALUE, set NAME VALUE, print NAME..., dump,\n"
    "snapshot PATH.png, pixel PICTURE X Y, save PATH, load PATH, restart [N],\n"
    "trace PATH.csv EVERY_MS NAME..., trace off, plot PATH.png NAME.... Exit status 0, or 2\n"
    "on any error.\n";

// Standard input may be closed or a folder; a read error in it must not pass for its end. It
// may be a pipe or a terminal: it is read as it comes.
int run_standard_input(const BatchOptions& options) {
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
  return run_script(in, std::cout, std::cerr, options);
}

}  // namespace

int batch_main(int argc, char** argv, const BatchOptions& options) {
  // Shown texts follow the user's locale; script numbers are read and written the same
  // everywhere.
  std::setlocale(LC_ALL, "");
  use_locale_decimal_separator();
  std::setlocale(LC_NUMERIC, "C");

  if (argc > 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string_view path = argc == 2 ? argv[1] : "-";
  if (path == "--help" || path == "-h") {
    std::cout << kUsage;
    return 0;
  }
  if (path == "--version") {
    std::cout << "flightdeck-batch " FD_VERSION "\n";
    return 0;
  }
  if (path == "-") return run_standard_input(options);

  // A script file is read line by line as it runs, so its size needs no bound; only a regular
  // file is taken (a pipe comes in on standard input).
  std::string reason;
  const int fd = open_regular_file(std::string(path), reason);
  if (fd < 0) {
    std::cerr << "flightdeck-batch: cannot read " << excerpt(path) << ": " << reason << "\n";
    return 2;
  }
  FdInputBuffer buffer(fd);
  std::istream in(&buffer);
  const int status = run_script(in, std::cout, std::cerr, options);
  ::close(fd);
  return status;
}

}  // namespace fd
