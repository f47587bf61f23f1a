// Buys the fireplace in the real game and keeps the 1.3 s scroll to it
// running slowly until it is killed. Prints 1 once the purchase returned and
// 2 once the fireplace is shown. The test of a purchase cut short starts it.
//
// Usage: house_buyer DIR FIRST (FIRST is unused)
#include <unistd.h>

#include <cstdio>
#include <string>

#include "economy/GoldManager.h"
#include "game/GameSetup.h"
#include "game/GameTypes.h"
#include "house/HouseCatalogue.h"
#include "house/HouseManager.h"
#include "house/HouseScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace {

bool Say(const char* line) {
  const std::string text = std::string(line) + "\n";
  return ::write(STDOUT_FILENO, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace fenomen;
  if (argc != 3) {
    std::fprintf(stderr, "usage: house_buyer DIR FIRST\n");
    return 2;
  }
  Registry registry;
  RegisterGameTypes(registry);
  HeadlessOptions options;
  options.assetsDir = FENOMEN_ASSETS_DIR;
  options.dataDir = argv[1];
  options.frameSeconds = 1.0 / 60.0;
  options.logToFile = false;
  HeadlessDriver driver(registry, options);
  Engine& engine = driver.GetEngine();
  engine.GetLog().SetEchoLevel(LogLevel::Error);
  SetUpGame(engine, false);
  if (!driver.Start(0)) return 1;
  driver.StepFrames(3);
  engine.LoadScene(5);
  driver.StepFrames(2);
  GoldManager* wallet = GoldManager::instance.Get();
  HouseManager* house = HouseManager::instance.Get();
  if (wallet == nullptr || house == nullptr) return 1;
  wallet->gold = 1000;
  keys::Gold.Set(engine.Store(), 1000);
  house::Open(engine);
  house->MansionOpen();
  driver.StepSeconds(1);

  const house::PropRow* fireplace = house::FindProp("LivingRoom_Fireplace");
  house->Purchase(*fireplace);
  if (!Say("1")) return 1;
  bool shown = false;
  while (true) {
    // A frame every 20 ms: the scroll takes about 1.5 s of real time.
    ::usleep(20000);
    driver.StepFrames(1);
    ViewObject* holder = engine.FindByName(fireplace->holder);
    if (!shown && holder != nullptr) {
      shown = true;
      if (!Say("2")) return 1;
    }
  }
}
