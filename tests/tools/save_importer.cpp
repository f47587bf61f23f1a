// Runs `fenomen save import FILE` into DIR, printing FIRST when it starts and
// FIRST + 1 once it has finished. The test that kills imports starts it.
//
// Usage: save_importer DIR FIRST FILE
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/SaveTool.h"

namespace {
bool Say(long long n) {
  const std::string line = std::to_string(n) + "\n";
  return ::write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: save_importer DIR FIRST FILE\n";
    return 2;
  }
  const long long first = std::strtoll(argv[2], nullptr, 10);
  if (!Say(first)) return 1;
  const int code = fenomen::SaveTool::Import(argv[1], argv[3], std::cerr);
  if (code != 0) return code;
  return Say(first + 1) ? 0 : 1;
}
