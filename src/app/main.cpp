/*
 * Passes the command line and standard streams to RunApp, whose result becomes the process exit
 * code.
 */
#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) {
  return fenomen::RunApp(argc, argv, std::cout, std::cerr);
}
