/*
 * Runs a program with its output on a pipe, kills it in the middle of its work and returns the
 * numbers it had printed by then. What was still in the pipe at the kill is read afterwards, so no
 * complete line is lost.
 */
#include "support/KilledWriter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace fenomen::test {

KilledWriter RunAndKill(const std::string& tool, const std::filesystem::path& dir,
                        std::int64_t first, std::chrono::milliseconds delay, bool afterFirstAck,
                        const std::vector<std::string>& more) {
  KilledWriter run;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // O_CLOEXEC closes both pipe ends in the child, but the copy made as its standard output stays
  // open.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<std::string> args = {tool, dir.string(), std::to_string(first)};
  args.insert(args.end(), more.begin(), more.end());
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  // The pointers lead into args, which must not change from here until the spawn.
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    ADD_FAILURE() << "cannot start " << tool;
    return run;
  }

  std::string out;
  // Reads until the given time, or until a whole line is in. Emptying the pipe during the delay
  // also keeps the writer from blocking on a full one.
  auto readFor = [&](std::chrono::steady_clock::time_point until, bool stopAtFirstLine) {
    while (std::chrono::steady_clock::now() < until) {
      if (stopAtFirstLine && out.find('\n') != std::string::npos) return;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) <= 0) continue;
      char buf[65536];
      const ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) return;  // the writer is gone already
      out.append(buf, static_cast<std::size_t>(n));
    }
  };
  // A writer that prints nothing is waited for at most 20 seconds and then killed like the others.
  if (afterFirstAck) readFor(std::chrono::steady_clock::now() + std::chrono::seconds(20), true);
  readFor(std::chrono::steady_clock::now() + delay, false);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &run.status, 0);
  char buf[65536];
  // The read ends at end of file, which comes because the parent has closed its write end and the
  // child is dead.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);

  std::size_t start = 0;
  // Only lines with their newline count: "41\n42\n4" gives 41 and 42, as the last number may have
  // been cut short.
  for (std::size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
    run.acknowledged.push_back(std::stoll(out.substr(start, nl - start)));
  return run;
}

}  // namespace fenomen::test
