/*
 * Spawns helper programs without waiting for them and remembers their process ids, so that a later
 * start or the destructor can collect those that have ended.
 */
#include "platform/core/DetachedProcesses.h"

#include <sys/wait.h>

#include <cerrno>

#include "platform/core/HelperProgram.h"

namespace fenomen {

DetachedProcesses::~DetachedProcesses() {
  Reap();
}

void DetachedProcesses::Reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    // A result of 0 means still running and keeps the id; ECHILD means there is no such child left
    // to wait for.
    return done == pid || (done < 0 && errno == ECHILD);
  });
}

int DetachedProcesses::Start(std::vector<std::string> argv) {
  Reap();
  if (argv.empty()) return EINVAL;
  pid_t pid = 0;
  const int rc = SpawnHelper(std::move(argv), pid);
  if (rc == 0) children_.push_back(pid);
  return rc;
}

}  // namespace fenomen
