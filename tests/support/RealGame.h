#pragma once

#include "support/TestGame.h"

namespace fenomen::test {

// The real game (its assets, every behaviour type, the level scene hook) on a
// fresh save, headless at autoplay's coarse frame time.
class RealGame : public TestGame {
 public:
  RealGame() : TestGame(Options()) {}

  static TestGameOptions Options() {
    TestGameOptions options;
    options.frameSeconds = 0.1;
    options.setUpGame = true;
    options.logToFile = true;
    options.echo = LogLevel::Error;
    return options;
  }
};

}  // namespace fenomen::test
