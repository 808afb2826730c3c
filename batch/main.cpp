#include "batch/batch_main.h"

int main(int argc, char** argv) { return fd::batch_main(argc, argv); }
