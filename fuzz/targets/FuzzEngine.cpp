/*
 * Builds one engine on first use, over a fresh temporary data folder, and takes both down at
 * process exit.
 */
#include "targets/FuzzEngine.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

#include "game/GameSetup.h"
#include "game/GameTypes.h"

namespace fenomen::fuzz {

Engine& FuzzEngine::Get() {
  static FuzzEngine instance;
  return *instance.engine_;
}

FuzzEngine::FuzzEngine() {
  std::string pattern = (std::filesystem::temp_directory_path() / "fenomen-fuzz-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real folder name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dataDir_ = pattern;
  RegisterGameTypes(registry_);
  engine_ =
      std::make_unique<Engine>(registry_, EngineConfig{FENOMEN_ASSETS_DIR, dataDir_, 1, false});
  // Millions of bad inputs: only what the loaders throw matters here.
  engine_->GetLog().SetEchoLevel(LogLevel::Error);
  SetUpGame(*engine_, false);
}

FuzzEngine::~FuzzEngine() {
  // The engine goes before the folder it was given; the error code keeps remove_all from throwing
  // here.
  engine_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

}  // namespace fenomen::fuzz
