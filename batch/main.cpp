#include <fstream>
#include <iostream>
#include <string_view>

#include "batch/script_runner.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: flightdeck-batch [SCRIPT]\n";
    return 2;
  }
  const std::string_view path = argc == 2 ? argv[1] : "-";
  if (path == "-") return fd::run_script(std::cin, std::cout, std::cerr);
  std::ifstream file{std::string(path)};
  if (!file) {
    std::cerr << "flightdeck-batch: cannot read " << path << "\n";
    return 2;
  }
  return fd::run_script(file, std::cout, std::cerr);
}
