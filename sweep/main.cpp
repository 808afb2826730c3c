#include <exception>
#include <iostream>

#include "sweep/pictures.h"

// Whatever fails on the way ends the program with one line and status 2, never an abort.
int main(int argc, char** argv) {
  try {
    return fd::sweep_main_with_pictures(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "flightdeck-sweep: internal error: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "flightdeck-sweep: internal error\n";
  }
  return 2;
}
