#pragma once

#include <string>
#include <vector>

namespace fenomen::test {

struct ToolRun {
  int status = -1;  // as waitpid reports it
  std::string out;
  std::string err;
};

// Runs `argv` (argv[0] is the program's path) to its end and collects what it
// printed. With `asNobody`, a test running as root first drops to the user
// nobody in the child, so file permissions bind the program as they bind a
// player; a test that is not root runs it as itself.
ToolRun RunTool(const std::vector<std::string>& argv, bool asNobody = false);

// The user that RunTool(..., true) runs as can read and enter `path`, and
// write it unless `readOnly`: permissions for it, whoever owns it.
void OpenTo(const std::string& path, bool readOnly);

}  // namespace fenomen::test
