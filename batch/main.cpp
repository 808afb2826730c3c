#include <exception>
#include <iostream>

#include "batch/batch_main.h"
#include "batch/pictures.h"

// With the window built, Qt draws the pictures, snapshots and plots; without it, pictures keep
// their size but draw nothing and snapshots and plots are refused. Whatever fails on the way
// ends the program with one line and status 2, never an abort.
int main(int argc, char** argv) {
  try {
#ifdef FD_WITH_QT
    return fd::batch_main_with_pictures(argc, argv);
#else
    return fd::batch_main(argc, argv);
#endif
  } catch (const std::exception& e) {
    std::cerr << "flightdeck-batch: internal error: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "flightdeck-batch: internal error\n";
  }
  return 2;
}
