#include "sweep/pictures.h"

int main(int argc, char** argv) { return fd::sweep_main_with_pictures(argc, argv); }
