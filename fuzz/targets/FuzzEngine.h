#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace fenomen::fuzz {

// One engine for the whole fuzzing process: every game type registered, the
// real assets (for templates), a private data folder removed at exit, no log
// file and a quiet log.
class FuzzEngine {
 public:
  static Engine& Get();

  FuzzEngine();
  ~FuzzEngine();
  FuzzEngine(const FuzzEngine&) = delete;
  FuzzEngine& operator=(const FuzzEngine&) = delete;

 private:
  std::filesystem::path dataDir_;
  Registry registry_;
  std::unique_ptr<Engine> engine_;
};

// The input as text, for the parsers.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fenomen::fuzz
