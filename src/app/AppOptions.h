#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace fenomen {

// Options every command shares.
struct AppOptions {
  std::string dataDir;     // empty: $XDG_DATA_HOME/fenomen or ~/.local/share/fenomen
  std::string assetsDir;   // empty: $FENOMEN_ASSETS or the build's assets folder
  std::uint64_t seed = 0;  // 0: a seed from the clock
  bool seedGiven = false;
  bool dev = false;
  std::string record;  // a file to record the session into (the game, --headless, autoplay)

  std::filesystem::path DataDir() const;
  std::filesystem::path AssetsDir() const;
  std::uint64_t Seed() const;
};

}  // namespace fenomen
