/*
 * Starts the worker processes, gathers their standard output through one pipe each, and reaps
 * them. Start fills the worker list, and Collect polls the pipes from a single thread until all
 * are closed, then waits for the processes and empties the list. StopAll cleans up on a failed
 * start, a restart or destruction.
 */
#include "app/SimulateWorkerPool.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace fenomen {

namespace {

// The index counts from 0 but is shown from 1, matching the K given to the worker.
std::string Describe(int index, int status) {
  if (WIFEXITED(status))
    return fmt::format("worker {} ended with exit code {}", index + 1, WEXITSTATUS(status));
  if (WIFSIGNALED(status))
    return fmt::format("worker {} was killed by signal {}", index + 1, WTERMSIG(status));
  return fmt::format("worker {} ended oddly (status {})", index + 1, status);
}

}  // namespace

SimulateWorkerPool::~SimulateWorkerPool() {
  StopAll();
}

void SimulateWorkerPool::StopAll() {
  for (Worker& w : workers_) {
    if (w.fd >= 0) close(w.fd);
    // The guard matters: kill with a pid of -1 would signal every process we are allowed to
    // signal.
    if (w.pid > 0) {
      kill(w.pid, SIGTERM);
      int status = 0;
      // Waiting leaves no zombie behind; a signal that interrupts the wait only repeats it.
      while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  workers_.clear();
}

bool SimulateWorkerPool::Start(const std::filesystem::path& program,
                               const std::vector<std::string>& args, int count,
                               std::string& error) {
  StopAll();
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> argv = {program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("--worker");
    argv.push_back(fmt::format("{}/{}", i + 1, count));
    // These pointers lead into argv's strings, so they are taken only after the last push_back,
    // which could move them.
    std::vector<char*> cargv;
    for (std::string& a : argv)
      cargv.push_back(a.data());
    cargv.push_back(nullptr);

    int fds[2];
    // Close-on-exec keeps the pipe ends from leaking into workers; the copy that dup2 puts on
    // stdout does not inherit the flag and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) {
      error = fmt::format("cannot make a pipe: {}", std::strerror(errno));
      StopAll();
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While we held a write end ourselves, the read end would never report end of file and Collect
    // would not finish.
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      // posix_spawn returns its error number rather than setting errno.
      error = fmt::format("cannot start {}: {}", program.string(), std::strerror(rc));
      StopAll();
      return false;
    }
    workers_.push_back({pid, fds[0], {}});
  }
  return true;
}

std::vector<std::string> SimulateWorkerPool::Collect(
    const std::function<void(std::string_view)>& onLine, const std::function<void()>& idle) {
  std::vector<std::string> failures;
  while (true) {
    std::vector<pollfd> polls;
    std::vector<Worker*> polled;
    for (Worker& w : workers_) {
      if (w.fd < 0) continue;
      polls.push_back({w.fd, POLLIN, 0});
      polled.push_back(&w);
    }
    if (polls.empty()) break;
    // The timeout lets idle run even while the workers are silent.
    const int ready = poll(polls.data(), polls.size(), 100);
    if (ready < 0 && errno != EINTR) {
      // Nobody reads their output any more: stop them rather than wait forever.
      failures.push_back(fmt::format("cannot read the workers: {}", std::strerror(errno)));
      for (Worker& w : workers_) {
        if (w.fd >= 0) close(w.fd);
        w.fd = -1;
        kill(w.pid, SIGTERM);
      }
      break;
    }
    for (std::size_t i = 0; ready > 0 && i < polls.size(); ++i) {
      if (polls[i].revents == 0) continue;
      Worker& w = *polled[i];
      char chunk[65536];
      const ssize_t n = read(w.fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      // Zero is end of file; a read error closes the pipe as well, and the exit status is judged
      // after the loop.
      if (n <= 0) {
        close(w.fd);
        w.fd = -1;
        continue;
      }
      w.buffer.append(chunk, static_cast<std::size_t>(n));
      // A chunk may hold several lines and part of another: "L 3 1\nL 4" passes on "L 3 1" and
      // keeps "L 4" for the next read. The view given to onLine is valid only during that call,
      // since the buffer is trimmed afterwards.
      std::size_t start = 0;
      for (std::size_t nl = w.buffer.find('\n'); nl != std::string::npos;
           nl = w.buffer.find('\n', start)) {
        onLine(std::string_view(w.buffer).substr(start, nl - start));
        start = nl + 1;
      }
      w.buffer.erase(0, start);
    }
    idle();
  }
  // Waiting comes after the pipes are closed, because a worker blocked on a full pipe would never
  // exit.
  for (std::size_t i = 0; i < workers_.size(); ++i) {
    Worker& w = workers_[i];
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    w.pid = -1;
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      failures.push_back(Describe(static_cast<int>(i), status));
    }
    // Text still in the buffer never got its newline and was not passed to onLine.
    if (!w.buffer.empty())
      failures.push_back(fmt::format("worker {} cut its last line short", i + 1));
  }
  workers_.clear();
  return failures;
}

}  // namespace fenomen
