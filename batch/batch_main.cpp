#include "batch/batch_main.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "batch/fd_input.h"
#include "core/format.h"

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

// Standard input may be closed or a folder; a read error in it must not pass for its end.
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

  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::path(path), ec)) {
    std::cerr << "flightdeck-batch: cannot read " << path << ": it is a directory\n";
    return 2;
  }
  std::ifstream file{std::string(path), std::ios::binary};
  if (!file) {
    std::cerr << "flightdeck-batch: cannot read " << path << ": " << std::strerror(errno) << "\n";
    return 2;
  }
  return run_script(file, std::cout, std::cerr, options);
}

}  // namespace fd
