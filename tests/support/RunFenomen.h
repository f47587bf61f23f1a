#pragma once

#include <string>
#include <vector>

namespace fenomen::test {

struct CommandResult {
  int code = 0;
  std::string out;
  std::string err;
};

// Runs the fenomen command line in this process ("fenomen" is prepended).
CommandResult RunFenomen(std::vector<std::string> args);

}  // namespace fenomen::test
