/*
 * Runs a program as a child process with its two output streams on pipes, and sets file modes so
 * that another user can reach what the program needs. The parent drains both pipes until they
 * close and only then collects the exit status. A pipe or fork that fails is reported as a test
 * failure and leaves the status at -1.
 */
#include "support/RunTool.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fenomen::test {

namespace {
constexpr uid_t kNobody = 65534;
}

ToolRun RunTool(const std::vector<std::string>& argv, bool asNobody) {
  ToolRun run;
  int out[2];
  int err[2];
  // Close-on-exec keeps the pipe ends out of the new program; the copies dup2 makes on stdout and
  // stderr lose the flag and stay open.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe";
    return run;
  }
  // Built before the fork, since allocating memory in the child is not safe before exec.
  std::vector<char*> args;
  for (const auto& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const bool drop = asNobody && ::geteuid() == 0;
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    if (drop &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(126);
    }
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  if (pid < 0) {
    ::close(out[0]);
    ::close(err[0]);
    ADD_FAILURE() << "fork";
    return run;
  }
  // Both pipes are watched together: reading one to its end first could leave the child blocked on
  // the other once it is full.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    // Ends the reading after 60 seconds without output or a close, or when poll fails.
    if (::poll(fds, 2, 60'000) <= 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[65536];
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        // poll skips negative descriptors, so the other pipe can go on alone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& p : fds) {
    if (p.fd >= 0) ::close(p.fd);
  }
  ::waitpid(pid, &run.status, 0);
  return run;
}

void OpenTo(const std::string& path, bool readOnly) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    ADD_FAILURE() << "no " << path;
    return;
  }
  const bool dir = S_ISDIR(info.st_mode);
  // A writable folder ends up as 01777 and a writable file as 0666; read-only ones stay at 0555
  // and 0444.
  mode_t mode = dir ? 0555 : 0444;
  if (!readOnly) mode |= 0222;
  if (!readOnly && dir) mode |= 01000;  // like /tmp
  if (::chmod(path.c_str(), mode) != 0) ADD_FAILURE() << "chmod " << path;
}

}  // namespace fenomen::test
