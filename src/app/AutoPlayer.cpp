#include "app/AutoPlayer.h"
#include "platform/services/PlatformServices.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string_view>
#include <vector>

#include "ads/AdController.h"
#include "collections/CollectionItems.h"
#include "economy/RewardBalloon.h"
#include "house/HomeButton.h"
#include "house/HouseCatalogue.h"
#include "house/HouseManager.h"
#include "house/HouseScreen.h"
#include "level/FenomenManager.h"
#include "level/LevelChoice.h"
#include "level/LiveManager.h"
#include "platform/core/Button.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/InputField.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Text.h"
#include "platform/services/AdScreens.h"
#include "platform/services/ConsentScreen.h"
#include "platform/services/LocalAdMediation.h"
#include "progression/MileStoneManager.h"
#include "state/Keys.h"
#include "wardrobe/CostumePanel.h"
#include "wardrobe/CostumeStates.h"
#include "wardrobe/Wardrobe.h"

namespace fenomen {

namespace {

std::string_view OpName(std::string_view op) {
  const auto dot = op.find('.');
  return dot == std::string_view::npos ? op : op.substr(dot + 1);
}

// Buttons that move a story scene on, best first.
constexpr std::array<std::string_view, 6> kForwardOps = {
    "Confirm", "TrueChoice", "AnswerTrue", "GoToHouse", "OpenHouse", "CustomLevelButton"};
// Buttons that close what stands in the way.
constexpr std::array<std::string_view, 7> kCloseOps = {
    "ClosePanel",           "PanelClose",       "PanelCloseShower", "Close",
    "UpdateAndShotGoldCor", "CloseAndGiveGold", "CloseAndAdOpen"};

bool IsCloser(const Button& button) {
  return std::any_of(button.onClick.begin(), button.onClick.end(), [](const Call& call) {
    const std::string_view op = OpName(call.op);
    if (op == "SetActive")
      return std::holds_alternative<int>(call.arg) && std::get<int>(call.arg) == 0;
    return std::find(kCloseOps.begin(), kCloseOps.end(), op) != kCloseOps.end();
  });
}

int ForwardRank(const Button& button) {
  int best = -1;
  for (const Call& call : button.onClick) {
    const auto it = std::find(kForwardOps.begin(), kForwardOps.end(), OpName(call.op));
    if (it == kForwardOps.end()) continue;
    const int rank = static_cast<int>(kForwardOps.end() - it);
    best = std::max(best, rank);
  }
  return best;
}

// The first clickable button under `top` with a call of `op`.
Button* ButtonCalling(ViewObject& top, std::string_view op) {
  if (Button* b = top.Get<Button>(); b != nullptr && b->IsClickable()) {
    const bool calls = std::any_of(b->onClick.begin(), b->onClick.end(),
                                   [op](const Call& call) { return call.op == op; });
    if (calls) return b;
  }
  for (const auto& child : top.Children()) {
    if (Button* b = ButtonCalling(*child, op)) return b;
  }
  return nullptr;
}

// A dealt button has landed on one of the three slots.
bool OnSlot(const HouseManager& house, const ViewObject& button) {
  for (const Ref<ViewObject>& slot : {house.pos1, house.pos2, house.pos3}) {
    if (!slot) continue;
    const Vec2 d = slot->WorldPosition() - button.WorldPosition();
    if (std::abs(d.x) < 1 && std::abs(d.y) < 1) return true;
  }
  return false;
}

int ParseLevelNumber(std::string_view text) {
  while (!text.empty() && (text.front() < '0' || text.front() > '9'))
    text.remove_prefix(1);
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

void AutoplayOptions::Use(const PlayerProfile& profile) {
  rightRate = profile.rightRate;
  ads = profile.ads;
  house = profile.house;
  takesOffers = profile.takesOffers;
}

AutoPlayer::AutoPlayer(HeadlessDriver& driver, AutoplayOptions options)
    : driver_(driver), options_(std::move(options)), random_(options_.seed ^ 0x5eedf00dull) {}

bool AutoPlayer::Pressed(const Button& button) const {
  return std::any_of(pressed_.begin(), pressed_.end(),
                     [&button](const Ref<Object>& r) { return r.Get() == &button; });
}

bool AutoPlayer::Press(Button& button) {
  // Each button once per scene: a player does not hammer a button that
  // already did its job while its screen animates away.
  pressed_.emplace_back(button);
  return driver_.GetEngine().GetInput().ClickObject(button.GetObject()).Clicked();
}

Button* AutoPlayer::Topmost(std::string_view op) const {
  Button* found = nullptr;
  driver_.GetEngine().VisitDrawOrder([&](ViewObject& o) {
    Button* b = o.Get<Button>();
    if (b == nullptr || !b->IsClickable() || Pressed(*b)) return true;
    const bool calls = std::any_of(b->onClick.begin(), b->onClick.end(),
                                   [op](const Call& call) { return OpName(call.op) == op; });
    if (calls) found = b;
    return true;
  });
  return found;
}

bool AutoPlayer::TakeSponsorDeal() {
  // An open sponsor offer shows its video deal; one she declines is closed
  // as any panel is.
  Button* video = Topmost("RightButton");
  if (video == nullptr || !options_.takesOffers) return false;
  Button* deal = video;
  if (options_.ads != AdsPolicy::Watch) {
    deal = Topmost(random_.Value01() < 0.5f ? "LeftButton" : "MidButton");
  }
  if (deal == nullptr) return false;
  // Only the offer in front: one under another panel waits for that to close.
  if (!driver_.GetEngine().GetInput().ClickObject(deal->GetObject()).Clicked()) return false;
  // One deal per offer: the others count as pressed with it.
  pressed_.emplace_back(*deal);
  for (const char* op : {"LeftButton", "MidButton", "RightButton"}) {
    if (Button* other = Topmost(op)) pressed_.emplace_back(*other);
  }
  return true;
}

bool AutoPlayer::TakeCollectionOffer() {
  if (!options_.takesOffers) return false;
  Button* target = Topmost("ShowAd");
  if (target == nullptr) target = Topmost("CollectionCheck");
  if (target == nullptr) return false;
  if (!driver_.GetEngine().GetInput().ClickObject(target->GetObject()).Clicked()) return false;
  pressed_.emplace_back(*target);
  return true;
}

bool AutoPlayer::Pick(ViewObject* first, ViewObject* second, std::string_view rightOp) {
  const bool wantRight =
      random_.Value01() < options_.rightRate || options_.rightRate >= 1.0;  // 1.0 never misses
  auto callsRight = [rightOp](ViewObject* o) {
    const Button* b = o != nullptr ? o->Get<Button>() : nullptr;
    return b != nullptr && std::any_of(b->onClick.begin(), b->onClick.end(),
                                       [&](const Call& c) { return OpName(c.op) == rightOp; });
  };
  ViewObject* right = callsRight(first) ? first : second;
  ViewObject* wrong = right == first ? second : first;
  if (ViewObject* target = wantRight ? right : wrong) {
    if (Button* button = target->Get<Button>()) Press(*button);
  }
  return wantRight;
}

bool AutoPlayer::PlayLive() {
  LiveManager* live = LiveManager::instance.Get();
  if (live->Decided()) {
    // Counted once, when it is decided; the stream then plays out by itself.
    if (answeredManager_ != live) {
      answeredManager_ = Ref<Object>(live);
      ++answered_;
      ++live_;
      if (live->correctNumber >= 1) ++right_;
    }
    return false;
  }
  auto open = [this](const Ref<ViewObject>& o) {
    const Button* b = o ? o->Get<Button>() : nullptr;
    return b != nullptr && b->IsClickable() && !Pressed(*b) && o->localScale.x > 0;
  };
  if (open(live->button1) || open(live->button2)) {
    Pick(live->button1.Get(), live->button2.Get(), "OpenGirlSing");
    return true;
  }
  if (!open(live->button3) && !open(live->button4)) return false;
  // The push of votes is a video: she asks for it when she watches ads.
  if (options_.takesOffers && options_.ads == AdsPolicy::Watch && open(live->button5)) {
    return Press(*live->button5->Get<Button>());
  }
  Pick(live->button3.Get(), live->button4.Get(), "GirlMaid");
  return true;
}

bool AutoPlayer::ClaimMilestones() {
  // The panel wakes on its first showing; until then it has no instance.
  const MileStoneManager* panel = MileStoneManager::instance.Get();
  if (panel != nullptr && panel->GetObject().ActiveInHierarchy()) {
    for (int n = 1; n <= MileStoneManager::kRows; ++n) {
      Button* claim = panel->mileB[static_cast<std::size_t>(n) - 1].Get();
      if (claim != nullptr && claim->IsClickable() && claim->Enabled() && !Pressed(*claim)) {
        return Press(*claim);
      }
    }
    return false;  // the panel's way out closes it
  }
  if (milestonesOpened_) return false;
  Engine& engine = driver_.GetEngine();
  ViewObject* entry = engine.FindWithTag("Caution");
  ViewObject* marker = entry != nullptr ? entry->Child(1) : nullptr;
  if (marker == nullptr || !marker->ActiveInHierarchy()) return false;
  // Under a pop-up the tap is blocked: she closes that first.
  if (!engine.GetInput().ClickObject(*entry).Clicked()) return false;
  milestonesOpened_ = true;
  return true;
}

bool AutoPlayer::TapForVideo(std::string_view op) {
  if (options_.ads != AdsPolicy::Watch || !options_.takesOffers) return false;
  const double now = driver_.VirtualSeconds();
  if (now < nextVideoTap_) return false;
  Button* button = Topmost(op);
  if (button == nullptr) return false;
  // With no video loaded the tap only asks for one: she taps again a little
  // later, as a player would.
  const AdController* ads = AdController::Instance.Get();
  const bool ready = ads != nullptr && ads->IsAdReady(ZavoAdType::Rewarded);
  if (!driver_.GetEngine().GetInput().ClickObject(button->GetObject()).Clicked()) return false;
  if (ready) pressed_.emplace_back(*button);
  nextVideoTap_ = now + 1.0;
  return true;
}

bool AutoPlayer::AnswerLevel() {
  FenomenManager* manager = FenomenManager::instance.Get();
  if (manager == nullptr || answeredManager_ == manager) return false;
  Engine& engine = driver_.GetEngine();
  ViewObject* canvas = engine.FindByName("Canvas");
  LevelChoice* choice = canvas != nullptr ? canvas->Get<LevelChoice>() : nullptr;
  const bool rightIsRight = choice == nullptr || choice->rightOutcome == "Clothes";
  const bool wantRight =
      random_.Value01() < options_.rightRate || options_.rightRate >= 1.0;  // 1.0 never misses
  const bool pickRightHand = wantRight == rightIsRight;
  ViewObject* target = engine.FindWithTag(pickRightHand ? "Right" : "Left");
  if (target == nullptr) return false;
  const ClickResult result = engine.GetInput().ClickObject(*target);
  if (result.Clicked()) {
    answeredManager_ = Ref<Object>(manager);
    ++answered_;
    if (wantRight) ++right_;
    return true;
  }
  if (result.outcome == ClickOutcome::Blocked) return ClosePanel();
  return false;
}

bool AutoPlayer::ClosePanel() {
  // The topmost clickable closer (the last in drawing order): that is the
  // panel in front.
  Engine& engine = driver_.GetEngine();
  Button* closer = nullptr;
  engine.VisitDrawOrder([&](ViewObject& o) {
    Button* b = o.Get<Button>();
    if (b != nullptr && b->IsClickable() && IsCloser(*b) && !Pressed(*b)) closer = b;
    return true;
  });
  return closer != nullptr && Press(*closer);
}

bool AutoPlayer::PressForward() {
  Engine& engine = driver_.GetEngine();
  Button* best = nullptr;
  int bestRank = -1;
  engine.VisitActive([&](ViewObject& o) {
    Button* b = o.Get<Button>();
    if (b == nullptr || !b->IsClickable() || Pressed(*b)) return true;
    const int rank = ForwardRank(*b);
    if (rank > bestRank) {
      best = b;
      bestRank = rank;
    }
    return true;
  });
  if (best == nullptr) return false;
  // A handle is typed and confirmed with Enter, as most players would.
  if (ViewObject* field = engine.FindByName("InputFieldNickname")) {
    if (auto* input = field->Get<InputField>(); input != nullptr && input->text.empty()) {
      Input& keyboard = driver_.GetEngine().GetInput();
      if (keyboard.TypeInto(*input, options_.nickname) && keyboard.PressEnter()) return true;
    }
  }
  return Press(*best);
}

bool AutoPlayer::HandleAds() {
  Engine& engine = driver_.GetEngine();
  Input& input = engine.GetInput();
  auto click = [&input](ViewObject* object) {
    if (object != nullptr) input.ClickObject(*object);
  };
  if (ConsentScreen* consent = ConsentScreen::instance.Get(); consent && consent->IsOpen()) {
    click(driver_.Find(consent->GetObject().Path() + "/Panel/Card/Accept"));
    return true;
  }
  const AdScreen& screen = engine.Services().LocalMediation().Screen();
  AdScreens* cards = AdScreens::instance.Get();
  if (screen.card == AdScreen::Card::None || cards == nullptr) return false;
  const std::string question = cards->GetObject().Path() + "/FullScreen/Question/Box/";
  if (screen.card == AdScreen::Card::Rewarded) {
    if (screen.asking) {
      click(driver_.Find(question +
                         (options_.ads == AdsPolicy::Skip ? "CloseAnyway" : "KeepWatching")));
    } else if (screen.rewardEarned || options_.ads == AdsPolicy::Skip) {
      click(cards->close.Get());
    }
    return true;  // watching
  }
  if (screen.canClose) click(cards->close.Get());
  return true;
}

bool AutoPlayer::PressOffer() {
  // A rewarded offer in front: "Watch to claim", once per scene. The costume
  // pop-up's buttons are wired by its code, so they are known by their place.
  Engine& engine = driver_.GetEngine();
  const ViewObject* costumes = engine.FindWithTag(wardrobe::kPopUpTag);
  auto costumeOffer = [costumes](const ViewObject& o) {
    const ViewObject* offer = o.Parent();
    return costumes != nullptr && offer != nullptr && offer->Parent() == costumes &&
           offer->Child(CostumePanel::kButtonChild) == &o;
  };
  Button* offer = nullptr;
  engine.VisitDrawOrder([&](ViewObject& o) {
    Button* b = o.Get<Button>();
    if (b == nullptr || !b->IsClickable() || Pressed(*b)) return true;
    const bool watches = std::any_of(b->onClick.begin(), b->onClick.end(), [](const Call& call) {
      return call.op == "RewardedOffer.Watch";
    });
    if (watches || costumeOffer(o)) offer = b;
    return true;
  });
  if (offer == nullptr) return false;
  // Only the offer in front: one under another panel waits for that to close.
  if (!driver_.GetEngine().GetInput().ClickObject(offer->GetObject()).Clicked()) return false;
  pressed_.emplace_back(*offer);
  return true;
}

bool AutoPlayer::BuyDealtProp() {
  HouseManager& house = *HouseManager::instance;
  const std::int32_t gold = keys::Gold.Get(driver_.GetEngine().Store());
  for (std::size_t i = 0; i < 3 && i < house.propList.size(); ++i) {
    ViewObject* button = house.propList[i].Get();
    const house::PropRow* row = button != nullptr ? house::FindProp(button->Name()) : nullptr;
    if (row == nullptr || row->shape == house::PropShape::Reward) continue;  // a placeholder
    if (!button->ActiveInHierarchy() || !OnSlot(house, *button)) continue;
    if (house.PriceOf(row->handler) > gold) continue;
    if (options_.house == HousePolicy::SaveUp && gold < house.RoomOnSaleCost(row->room)) continue;
    if (driver_.GetEngine().GetInput().ClickObject(*button).Clicked()) return true;
  }
  return false;
}

bool AutoPlayer::CollectPin() {
  HouseManager& house = *HouseManager::instance;
  ViewObject* strip = house.houseContainer.Get();
  for (int slot = 1; slot <= 9; ++slot) {
    ViewObject* button = house.PinButton(slot);
    if (strip == nullptr || button == nullptr || !house.PinReady(slot)) continue;
    if (std::find(pinsTried_.begin(), pinsTried_.end(), slot) != pinsTried_.end()) continue;
    pinsTried_.push_back(slot);
    // She scrolls the house until the pin is in the middle of the screen.
    house.ScrollBy(-button->WorldPosition().x);
    if (driver_.GetEngine().GetInput().ClickObject(*button).Clicked()) return true;
  }
  return false;
}

bool AutoPlayer::VisitHouse() {
  HouseManager* house = HouseManager::instance.Get();
  FenomenManager* level = FenomenManager::instance.Get();
  if (house == nullptr || level == nullptr || answeredManager_ == level || houseVisited_ ||
      options_.house == HousePolicy::Ignore) {
    return false;
  }
  const std::int32_t cheapest = house->CheapestOnSale();
  if (cheapest < 0 || keys::Gold.Get(driver_.GetEngine().Store()) < cheapest) return false;
  HomeButton* entry = driver_.GetEngine().FindObjectOfType<HomeButton>();
  if (entry == nullptr) return false;
  // A panel over the 🏠 (the ranking) is closed first, by the steps after this.
  if (!driver_.GetEngine().GetInput().ClickObject(entry->GetObject()).Clicked()) return false;
  houseVisited_ = true;
  return true;
}

bool AutoPlayer::HandleHouse() {
  Engine& engine = driver_.GetEngine();
  HouseManager* house = HouseManager::instance.Get();
  if (house == nullptr) return false;
  if (!house::IsShown(engine)) {
    pinsTried_.clear();
    return VisitHouse();
  }
  const double now = driver_.VirtualSeconds();
  if (now < houseBusyUntil_) return true;
  Input& input = engine.GetInput();
  // The back key takes the way out of what is in front: the house's own
  // return button in either view.
  if (options_.house == HousePolicy::Ignore) return input.PressBack().Clicked();
  if (house->homeScreen && house->homeScreen->ActiveInHierarchy()) {
    // The home view: she goes in to decorate.
    if (Button* decorate = ButtonCalling(*house->homeScreen, "HouseManager.MansionOpen")) {
      if (input.ClickObject(decorate->GetObject()).Clicked()) {
        houseBusyUntil_ = now + 1.2;  // the deal's buttons fly in
        return true;
      }
    }
    return false;
  }
  if (BuyDealtProp()) {
    houseBusyUntil_ = now + 2.5;  // the scroll to the prop and the next deal
    return true;
  }
  if (CollectPin()) {
    houseBusyUntil_ = now + 0.3;
    return true;
  }
  return input.PressBack().Clicked();
}

bool AutoPlayer::Act() {
  if (HandleAds()) return true;
  if (PressOffer()) return true;
  if (TakeSponsorDeal()) return true;
  if (TakeCollectionOffer()) return true;
  if (HandleHouse()) return true;
  if (ClaimMilestones()) return true;
  if (TapForVideo("RewardBalloonButton")) return true;  // a flying balloon
  if (TapForVideo("GoldAmount")) return true;           // the level end's multiplier
  // Whatever panel is open goes first, as it would for a player.
  if (ClosePanel()) return true;
  if (LiveManager::instance) return PlayLive();
  if (FenomenManager::instance) return AnswerLevel();
  return PressForward();
}

void AutoPlayer::FillSummary(AutoplaySummary& summary) const {
  Engine& engine = driver_.GetEngine();
  summary.levelsAnswered = answered_;
  summary.rightAnswers = right_;
  summary.scene = engine.ActiveSceneIndex();
  summary.sceneName = engine.ActiveSceneName();
  if (ViewObject* number = engine.FindWithTag("LevelNumber")) {
    if (auto* text = number->Get<Text>()) summary.levelNumber = ParseLevelNumber(text->text);
  }
  summary.followers = keys::Follower.Get(engine.Store());
  summary.gold = keys::Gold.Get(engine.Store());
  summary.gameSeconds = engine.GetTime().time;
  summary.events = engine.Services().AnalyticsEventsSent() - eventsAtStart_;
  summary.collectionItems = collections::CollectedCount(engine.Store());
  summary.liveLevels = live_;
  summary.sponsors = (keys::SponsorShampoo.Get(engine.Store()) != 0 ? 1 : 0) +
                     (keys::SponsorCream.Get(engine.Store()) != 0 ? 1 : 0);
  if (const AdController* ads = AdController::Instance.Get()) {
    summary.interstitials = ads->interstitialsShown;
    summary.rewardedShown = ads->rewardedShown;
    summary.rewardsGranted = ads->rewardsGranted;
  }
  summary.milestonesClaimed = MileStoneManager::ClaimedCount(engine.Store());
  summary.balloons = RewardBalloon::paidCount;
  summary.costumesOwned = wardrobe::OwnedCount(engine.Store());
  const wardrobe::Costume* worn = wardrobe::Worn(engine.Store());
  summary.costumeWorn = worn != nullptr ? worn->name : "";
  if (const HouseManager* house = HouseManager::instance.Get()) {
    summary.propsOwned = house->PropsOwned();
    summary.roomsOpen = house->RoomsOpen();
  }
}

AutoplaySummary AutoPlayer::Run() {
  const auto wallStart = std::chrono::steady_clock::now();
  AutoplaySummary summary;
  eventsAtStart_ = driver_.GetEngine().Services().AnalyticsEventsSent();
  if (options_.ads == AdsPolicy::None)
    driver_.GetEngine().Services().LocalMediation().Settings().fillRate = 0;
  double lastProgress = driver_.VirtualSeconds();
  int lastScene = driver_.GetEngine().ActiveSceneIndex();
  Ref<FenomenManager> lastManager = FenomenManager::instance;
  int sceneLoads = 0;
  int loadsAfterLastAnswer = -1;
  while (true) {
    driver_.StepFrames(1);
    Engine& engine = driver_.GetEngine();
    if (engine.ActiveSceneIndex() != lastScene || FenomenManager::instance != lastManager) {
      lastScene = engine.ActiveSceneIndex();
      lastManager = FenomenManager::instance;
      pressed_.clear();
      houseVisited_ = false;
      milestonesOpened_ = false;
      ++sceneLoads;
      lastProgress = driver_.VirtualSeconds();
      if (answered_ > reported_) {
        reported_ = answered_;
        if (onLevelDone_) onLevelDone_(answered_);
      }
      // The new scene starts at the next frame: a player sees it first.
      continue;
    }
    if (answered_ >= options_.levels) {
      // Let the last level finish its gain or loss and move on.
      if (loadsAfterLastAnswer < 0) loadsAfterLastAnswer = sceneLoads;
      if (sceneLoads > loadsAfterLastAnswer) break;
    } else if (Act()) {
      lastProgress = driver_.VirtualSeconds();
    }
    if (driver_.VirtualSeconds() - lastProgress > options_.stuckAfterSeconds) {
      summary.stuck = true;
      summary.stuckReason = "nothing to press in scene " + engine.ActiveSceneName();
      break;
    }
  }
  // The new scene's start sets its screen (the level number) before its first frame.
  driver_.StepFrames(1);
  FillSummary(summary);
  summary.wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
          .count();
  return summary;
}

}  // namespace fenomen
