#include "batch/batch_main.h"
#include "batch/pictures.h"

// With the window built, Qt draws the pictures, snapshots and plots; without it, pictures keep
// their size but draw nothing and snapshots and plots are refused.
int main(int argc, char** argv) {
#ifdef FD_WITH_QT
  return fd::batch_main_with_pictures(argc, argv);
#else
  return fd::batch_main(argc, argv);
#endif
}
