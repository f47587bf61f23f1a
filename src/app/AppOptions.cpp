/*
 * Resolves the shared options on demand: an explicit value wins, else paths come from the
 * environment and the seed from the clock.
 */
#include "app/AppOptions.h"

#include <chrono>
#include <cstdlib>

namespace fenomen {

std::filesystem::path AppOptions::DataDir() const {
  if (!dataDir.empty()) return dataDir;
  // An empty variable counts as unset; otherwise the result would be the relative path "fenomen".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "fenomen";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "fenomen";
  }
  return std::filesystem::current_path() / "fenomen-data";
}

std::filesystem::path AppOptions::AssetsDir() const {
  if (!assetsDir.empty()) return assetsDir;
  if (const char* env = std::getenv("FENOMEN_ASSETS"); env != nullptr && *env != '\0') return env;
  return FENOMEN_ASSETS_DIR;
}

std::uint64_t AppOptions::Seed() const {
  // The flag decides, so a given 0 is kept; without it, repeated calls can return different seeds.
  if (seedGiven) return seed;
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace fenomen
