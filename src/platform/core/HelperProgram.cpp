/*
 * Starts helper programs and, when asked, waits for them with a time limit. SpawnHelper only
 * launches, leaving the caller to wait for the pid. RunHelper builds on it, polls until the child
 * ends or the deadline passes, and fills a HelperExit that Describe turns into log text.
 */
#include "platform/core/HelperProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace fenomen {

std::string HelperExit::Describe() const {
  // The order matters: after a timeout signal is still 0 and code still -1, so timedOut has to be
  // tested before them.
  if (startError != 0) return fmt::format("cannot be started ({})", std::strerror(startError));
  if (timedOut) return "no answer in time";
  if (signal != 0) return fmt::format("ended by signal {}", signal);
  return fmt::format("exit code {}", code);
}

int SpawnHelper(std::vector<std::string> argv, pid_t& pid) {
  if (argv.empty()) return EINVAL;
  std::vector<char*> args;
  // The pointers lead into argv's own strings, so argv must stay unchanged until the spawn call
  // returns.
  for (auto& a : argv)
    args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // posix_spawnp returns the error number itself instead of setting errno.
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}

HelperExit RunHelper(std::vector<std::string> argv, std::chrono::milliseconds timeout) {
  HelperExit result;
  pid_t pid = 0;
  result.startError = SpawnHelper(std::move(argv), pid);
  if (result.startError != 0) return result;

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto pause = std::chrono::milliseconds(1);
  int status = 0;
  for (;;) {
    // With WNOHANG the result is 0 while the child still runs. An interrupted call also falls
    // through to the deadline check and is tried again.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      result.startError = errno;
      return result;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      // The killed child still has to be waited for, or it would stay behind as a zombie.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      result.timedOut = true;
      return result;
    }
    std::this_thread::sleep_for(pause);
    // Waits of 1, 2, 4, 8 and then 10 ms notice a quick helper early without polling a slow one
    // too often.
    pause = std::min(pause * 2, std::chrono::milliseconds(10));
  }
  if (WIFEXITED(status)) result.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace fenomen
