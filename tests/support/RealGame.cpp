/*
 * Starts the game headless on a temporary save folder at ten frames per game second, with the
 * behaviour types registered before the driver takes the registry.
 */
#include "support/RealGame.h"

#include "game/GameSetup.h"
#include "game/GameTypes.h"

namespace fenomen::test {

RealGame::RealGame() {
  RegisterGameTypes(registry_);
  HeadlessOptions options;
  options.assetsDir = FENOMEN_ASSETS_DIR;
  options.dataDir = dir_.Path();
  options.frameSeconds = 0.1;
  driver_ = std::make_unique<HeadlessDriver>(registry_, options);
  driver_->GetEngine().GetLog().SetEchoLevel(LogLevel::Error);
  SetUpGame(driver_->GetEngine(), false);
}

}  // namespace fenomen::test
