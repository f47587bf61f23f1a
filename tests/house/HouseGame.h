#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/GoldManager.h"
#include "followers/Follower.h"
#include "house/HouseCatalogue.h"
#include "house/HouseManager.h"
#include "house/HouseScreen.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/PrefStore.h"
#include "platform/core/ViewObject.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "state/Keys.h"
#include "support/TestGame.h"

namespace fenomen::test {

// The real game from the splash with its house, then a level scene; the
// local ad service answers at once, shows 3 s videos and asks no consent.
// `before` writes the save the launch starts from. The house's objects are
// reached by the paths of the House template.
class HouseGame : public TestGame {
 public:
  explicit HouseGame(int level = 5, const std::function<void(PrefStore&)>& before = {})
      : TestGame(Options()) {
    const nlohmann::json mediation = {{"startupSeconds", 0},
                                      {"loadSeconds", 0},
                                      {"videoSeconds", 3},
                                      {"interstitialSeconds", 1},
                                      {"consentDialogState", "doesNotApply"}};
    std::ofstream(DataDir() / "mediation.json") << mediation.dump();
    Launch(level, before);
  }

  static TestGameOptions Options() {
    TestGameOptions options;
    options.frameSeconds = 0.05;
    options.setUpGame = true;
    options.echo = LogLevel::Error;
    return options;
  }

  // A new process on this save: the splash, then `level` (none when below 1).
  void Launch(int level, const std::function<void(PrefStore&)>& before = {}) {
    Relaunch();
    if (before) before(Store());
    events_ = &Driver().RecordAnalytics();
    Driver().Start(0);
    Driver().StepFrames(3);
    if (level > 0) OpenLevel(level);
  }
  void OpenLevel(int index) {
    GetEngine().LoadScene(index);
    Driver().StepFrames(2);
  }

  RecordingAnalyticsSink& Events() { return *events_; }
  HouseManager& House() {
    HouseManager* house = HouseManager::instance.Get();
    EXPECT_NE(house, nullptr);
    return *house;
  }
  ViewObject& Strip() { return *House().houseContainer; }
  float StripX() { return Strip().localPosition.x; }
  bool Shown() { return house::IsShown(GetEngine()); }

  // The wallet and the stored balance together, as a played game has them.
  void SetGold(int gold) {
    GoldManager* wallet = GoldManager::instance.Get();
    ASSERT_NE(wallet, nullptr);
    wallet->gold = gold;
    keys::Gold.Set(Store(), gold);
  }
  int Gold() { return keys::Gold.Get(Store()); }
  void SetFollowers(float count) { Follower::SetLiveCount(Store(), count); }

  // Opens the house as the 🏠 does; the mansion view deals the buy buttons.
  void OpenHouse() {
    house::Open(GetEngine());
    Driver().StepSeconds(1);
  }
  void OpenMansion() {
    house::Open(GetEngine());
    House().MansionOpen();
    Driver().StepSeconds(1);
  }

  ViewObject* InHouse(const std::string& path) { return Driver().Find("/House/" + path); }
  ViewObject& BuyButton(const std::string& handler) {
    ViewObject* button = InHouse("Screen/Buttons/" + handler);
    EXPECT_NE(button, nullptr) << handler;
    return *button;
  }
  ClickResult Click(ViewObject& object) {
    const ClickResult result = GetEngine().GetInput().ClickObject(object);
    Driver().StepFrames(1);
    return result;
  }
  ViewObject* Named(const std::string& name) {
    std::vector<ViewObject*> open = {&House().GetObject()};
    while (!open.empty()) {
      ViewObject* o = open.back();
      open.pop_back();
      if (o->Name() == name && !o->IsDestroyed()) return o;
      for (const auto& child : o->Children())
        open.push_back(child.get());
    }
    return nullptr;
  }
  bool HolderShown(const std::string& handler) {
    const house::PropRow* row = house::FindProp(handler);
    ViewObject* holder = row != nullptr ? Named(row->holder) : nullptr;
    EXPECT_NE(holder, nullptr) << handler;
    return holder != nullptr && holder->ActiveSelf();
  }
  bool Owns(const std::string& handler) {
    const house::PropRow* row = house::FindProp(handler);
    return row != nullptr && row->key->Get(Store()) == 1;
  }

  std::vector<std::string> ListNames() {
    std::vector<std::string> names;
    for (const Ref<ViewObject>& b : House().propList)
      names.push_back(b ? b->Name() : "(gone)");
    return names;
  }
  // The dealt buttons that carry the ad badge.
  std::vector<std::string> Badged() {
    std::vector<std::string> names;
    ViewObject* buttons = InHouse("Screen/Buttons");
    for (const auto& child : buttons->Children()) {
      if (HouseManager::CarriesBadge(*child)) names.push_back(child->Name());
    }
    return names;
  }

  // Events whose line holds `fragment` ("\"Room_Unlocked\"").
  int EventsWith(const std::string& fragment) {
    const std::vector<std::string> lines = Events().Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(fragment) != std::string::npos;
    }));
  }
  int EventCount() { return static_cast<int>(Events().events.size()); }

 private:
  RecordingAnalyticsSink* events_ = nullptr;
};

}  // namespace fenomen::test
