#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"

namespace fenomen::test {

// A stand-in for the user's service manager: `systemd-run` and `systemctl`
// scripts put first on PATH for as long as this lives. They record every
// call and keep each timer they set as a file holding the command it would
// run, so a test sees what `systemctl --user list-timers` would list.
class FakeServiceManager {
 public:
  FakeServiceManager();
  ~FakeServiceManager();
  FakeServiceManager(const FakeServiceManager&) = delete;
  FakeServiceManager& operator=(const FakeServiceManager&) = delete;

  // false: every call fails the way it does without a session bus.
  void SetReachable(bool reachable);
  // true: systemd-run fails (no notify-send on the machine, say).
  void SetRefusingTimers(bool refusing);
  // A timer that vanished without being stopped (the session restarted).
  void DropTimer(std::string_view unit);

  // Every call so far, in order: the program's name, then its arguments.
  std::vector<std::vector<std::string>> Calls() const;
  // The calls of one program, or of one of its verbs ("stop").
  std::vector<std::vector<std::string>> Calls(std::string_view program,
                                              std::string_view verb = {}) const;
  // The timer units set and not stopped, sorted by name.
  std::vector<std::string> Timers() const;
  // What a timer runs when it fires: the arguments after systemd-run's "--".
  std::optional<std::vector<std::string>> Command(std::string_view unit) const;

 private:
  TempDir dir_{"fenomen-fake-manager"};
  std::optional<std::string> oldPath_;
};

}  // namespace fenomen::test
