#pragma once

#include <memory>

#include "platform/core/HeadlessDriver.h"
#include "platform/core/Registry.h"
#include "support/TempDir.h"

namespace fenomen::test {

// The real game (its assets, every behaviour type, the level scene hook) on a
// fresh save, headless at autoplay's coarse frame time.
class RealGame {
 public:
  RealGame();
  HeadlessDriver& Driver() { return *driver_; }
  const std::filesystem::path& DataDir() const { return dir_.Path(); }

 private:
  TempDir dir_;
  Registry registry_;
  std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace fenomen::test
