#include "platform/core/SystemWebOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace fenomen {

std::string WebAddressForLog(std::string_view url) {
  constexpr std::size_t kMax = 200;
  std::string out;
  for (char c : url.substr(0, kMax)) {
    const auto b = static_cast<unsigned char>(c);
    out.push_back(b < 0x20 || b >= 0x7F ? '?' : c);
  }
  if (url.size() > kMax) out += "...";
  return out;
}

SystemWebOpener::~SystemWebOpener() {
  Reap();
}

void SystemWebOpener::Reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    return done == pid || (done < 0 && errno == ECHILD);
  });
}

bool SystemWebOpener::Open(std::string_view url) {
  Reap();
  if (!IsSafeWebAddress(url)) {
    log_.Warning("web: refused to open \"{}\" (only http and https addresses)",
                 WebAddressForLog(url));
    return false;
  }
  std::string program = "xdg-open";
  std::string address(url);
  char* argv[] = {program.data(), address.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    log_.Warning("web: cannot start xdg-open for {}: {}", address, std::strerror(rc));
    return false;
  }
  children_.push_back(pid);
  log_.Info("web: opening {}", address);
  return true;
}

}  // namespace fenomen
