/*
 * Gives SDL tests a ready engine on a temporary data folder, and a way to change an environment
 * variable for one scope. An SdlScene fills its registry before handing it to a HeadlessDriver,
 * through which the engine is reached. ScopedEnv undoes its change on destruction, so nested ones
 * on the same name unwind in reverse order.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/CoreTypes.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Registry.h"
#include "support/Recorder.h"
#include "support/TempDir.h"

namespace fenomen::test {

// The front end's fixture scenes: 0 Widgets, 1 Buttons, 2 Busy, 3 Svg.
inline std::filesystem::path SdlFixtures() {
  return std::filesystem::path(FENOMEN_FIXTURES_DIR) / "sdl";
}

inline void RegisterSdlFixtureTypes(Registry& registry) {
  RegisterCoreTypes(registry);
  Recorder::Register(registry);
}

// Sets an environment variable while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
      had_ = true;
    }
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Kept as a bare pointer and used again in the destructor, so the caller's string must outlive
  // this object; a literal does.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// A headless engine on the fixture scene list, quiet in the test output.
class SdlScene {
 public:
  SdlScene() {
    RegisterSdlFixtureTypes(registry_);
    HeadlessOptions options;
    options.assetsDir = SdlFixtures();
    options.dataDir = dir_.Path();
    options.logToFile = false;
    driver_ = std::make_unique<HeadlessDriver>(registry_, options);
    driver_->GetEngine().GetLog().SetEchoLevel(LogLevel::Error);
  }

  HeadlessDriver& Driver() { return *driver_; }
  Engine& GetEngine() { return driver_->GetEngine(); }

 private:
  TempDir dir_;
  Registry registry_;
  // Declared last so that it is destroyed first, while the registry it was built on still exists.
  std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace fenomen::test
