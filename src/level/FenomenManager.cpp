/*
 * Runs a level scene from start to exit. Awake finds the tagged holders and publishes the
 * instance; Start then settles the level number and opens whatever panel, house or offer the level
 * calls for. A choice arrives through an op such as Right, Clothes or Fail; the outcome ops show
 * the result, start a routine that changes the follower count step by step and another that leaves
 * the scene after a wait. Progress lives in the saved store, so it carries over from one scene to
 * the next.
 */
#include "level/FenomenManager.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdController.h"
#include "analytics/GameEvents.h"
#include "collections/CollectionItems.h"
#include "economy/GoldCounter.h"
#include "economy/GoldManager.h"
#include "economy/TimedGold.h"
#include "followers/Follower.h"
#include "followers/FollowerFormat.h"
#include "house/HouseScreen.h"
#include "level/CustomUI.h"
#include "level/LevelRules.h"
#include "platform/core/Animator.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/InputField.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "progression/GiftBars.h"
#include "progression/LevelRoad.h"
#include "services/SFXManager.h"
#include "services/VibrationManager.h"
#include "state/Keys.h"
#include "wardrobe/Heroine.h"

namespace fenomen {

namespace {

// Tagged objects every level scene must hold; the others (trend, particles,
// Lulette, free collection) may be missing. The house and the leaderboard are
// reached through their own features.
struct TagSlot {
  const char* tag;
  Ref<ViewObject> FenomenManager::*field;
  bool required;
};

// Awake walks this table to fill the fields, so a new holder takes one row here and a Ref field on
// the manager.
constexpr TagSlot kTagSlots[] = {
    {"Left", &FenomenManager::butonLeft, true},
    {"Right", &FenomenManager::butonRight, true},
    {"Restart", &FenomenManager::restart, true},
    {"100KPanel", &FenomenManager::followerPanel, true},
    {"TrendHolder", &FenomenManager::trend, false},
    {"CostumePanel", &FenomenManager::costumePanel, true},
    {"GameUIHolder", &FenomenManager::gameuiHolder, true},
    {"LevelNumber", &FenomenManager::levelNumber, true},
    {"Arrow", &FenomenManager::arrow, true},
    {"BarberHolder", &FenomenManager::barberPanel, true},
    {"MystryBoxHolder", &FenomenManager::mysteryBoxPanel, true},
    {"RewardBalloon", &FenomenManager::rewardBalloon, true},
    {"BeggerMan", &FenomenManager::beggerMan, true},
    {"ShowerHolder", &FenomenManager::showerPanel, true},
    {"ClotheHolder", &FenomenManager::clothePanel, true},
    {"SportHolder", &FenomenManager::sportPanel, true},
    {"PizzaHolder", &FenomenManager::pizzaPanel, true},
    {"BeautyHolder", &FenomenManager::beautyPanel, true},
    {"LuletteHolder", &FenomenManager::lulettePanel, false},
    {"SponsorshipHolder", &FenomenManager::sponsorshipPanel, true},
    {"RunoSaniHolder", &FenomenManager::sanirunoPanel, true},
    {"CollectionHolder", &FenomenManager::collectionPanel, true},
    {"ParticlesHolder", &FenomenManager::particlesHolder, false},
    {"MovieDirector", &FenomenManager::movieDirector, true},
    {"FogueHolder", &FenomenManager::fogueHolder, true},
    {"FinderHolder", &FenomenManager::finderHolder, true},
    {"CollectionRvFree", &FenomenManager::collectionPanelRvFree, false},
    {"PhoneHacker", &FenomenManager::phoneHacker, true},
    {"ClotheChange", &FenomenManager::clotheChange, true},
};

// Where the level number text, the gold text and their backgrounds are
// switched for the clean screen.
void SetEnabledIf(Behaviour* component, bool on) {
  if (component != nullptr) component->SetEnabled(on);
}

}  // namespace

// --- creation and start --------------------------------------------------------

void FenomenManager::Awake() {
  // No claim is made as in CustomUI: the manager of a newly loaded scene simply replaces the
  // reference to the last one.
  instance = Ref<FenomenManager>(*this);
  Engine& engine = GetEngine();
  std::vector<std::string> missing;
  for (const TagSlot& slot : kTagSlots) {
    this->*slot.field = Ref<ViewObject>(engine.FindWithTag(slot.tag));
    if (slot.required && !(this->*slot.field)) missing.emplace_back(slot.tag);
  }
  ViewObject* nickname = engine.FindWithTag("NicknameText");
  nicknameText = Ref<Text>(nickname != nullptr ? nickname->Get<Text>() : nullptr);
  if (!nicknameText) missing.emplace_back("NicknameText (a Text)");

  // These come from the scene's own data through Bind, not from tags, so they are checked apart
  // and named as fields in the same warning.
  const std::pair<const char*, bool> wired[] = {
      {"canvas", static_cast<bool>(canvas)},
      {"idle", static_cast<bool>(idle)},
      {"clothes", static_cast<bool>(clothes)},
      {"clothes2", static_cast<bool>(clothes2)},
      {"hearts", static_cast<bool>(hearts)},
      {"avatarHappy", static_cast<bool>(avatarHappy)},
      {"avatarSad", static_cast<bool>(avatarSad)},
      {"textFollower", static_cast<bool>(textFollower)},
  };
  for (const auto& [name, set] : wired) {
    if (!set) missing.emplace_back(fmt::format("field {}", name));
  }
  if (!missing.empty()) {
    GetLog().Warning("FenomenManager: the level scene lacks {}; what needs them is skipped",
                     fmt::join(missing, ", "));
  }

  sceneIndex = engine.ActiveSceneIndex();
  keys::CurrentLevel.Set(Store(), sceneIndex);
}

void FenomenManager::Start() {
  PrefStore& store = Store();
  const int index = sceneIndex;
  const int n = GetEngine().SceneCount();

  keys::collectionAB.Set(store, 1);
  collectionAB = keys::collectionAB.Get(store);
  if (AdController* ads = AdController::Instance.Get()) ads->ShowBanner();
  HouseRoomLockCheck();
  // Must precede the write to Last below: the leaderboard rule needs the scene recorded before
  // this one, not this scene's own index.
  LeaderboardAtStart();
  if (testArea1 && testArea2) {
    testArea1->SetActive(true);
    testArea2->SetActive(false);
  }
  SFXManager* sfx = SFXManager::instance.Get();
  if (sfx != nullptr) sfx->SfxStop();
  if (GoldManager* wallet = GoldManager::instance.Get()) wallet->UpdateGold();
  if (Follower* board = Follower::instance.Get()) {
    board->FindCam();
    board->LevelAdd();
  }
  if (sfx != nullptr && sfx->MusicAllowed()) sfx->SetMusicVolume(0.15f);
  // With 60 scenes, indexes 57 (the loop scene) and 58 leave Last alone, so it keeps naming the
  // level reached before them.
  if (index != n - 3 && index != n - 2) keys::Last.Set(store, index);
  LevelNumberCheck();
  PanelChecks();
  CollectionCheckRvFree();
  // A clean-screen switch made in an earlier scene is a static flag, so it has to be applied again
  // to this scene's fresh objects.
  if (CustomUI::isCustom) CloseUI();
  if (index < n - 3) UpdateFollower();
  // LeaderboardAtStart turned this same child on for every scene below 15, so this has to come
  // later to win in scenes 0 to 2.
  if (index <= 2 && keys::HouseActive.Get(store) == 0) SetChildActive(gameuiHolder, 2, false);
  // A one-time request: the flag is cleared as soon as the house opens, so the next level start
  // does not open it again for this reason.
  if (keys::CameFromSplash.Get(store) == 1) {
    house::Open(GetEngine());
    keys::CameFromSplash.Set(store, 0);
  }
}

void FenomenManager::HouseRoomLockCheck() {
  house::HouseRoomLockCheck(GetEngine());
}

// Up to scene 14 the leaderboard is hidden and child 2 of the game interface is shown; from 15 on
// the rule weighs the last scene, the house and the VideoReward key. A refusal by the rule leaves
// the panel as it was rather than hiding it.
void FenomenManager::LeaderboardAtStart() {
  if (sceneIndex < 15) {
    SetChildActive(gameuiHolder, 2, true);
    if (Follower* board = Follower::instance.Get()) board->HidePanel();
    return;
  }
  const PrefStore& store = Store();
  if (ShowsLeaderboardAtStart(sceneIndex, keys::Last.Get(store), house::IsShown(GetEngine()),
                              keys::VideoReward.Get(store))) {
    if (Follower* board = Follower::instance.Get()) board->ShowPanel();
  }
}

void FenomenManager::LevelNumberCheck() {
  PrefStore& store = Store();
  LevelNumberKeys before;
  // An absent key leaves the optional empty, so the rule can tell a level never counted from a
  // stored value.
  if (keys::IncreaseLevel.Has(store)) before.increaseLevel = keys::IncreaseLevel.Get(store);
  before.levelLastPassed = keys::LevelLastPassed.Get(store);
  const LevelNumberResult result = LevelNumberRule(sceneIndex, GetEngine().SceneCount(), before);
  // Comparing with the copy taken above means an unchanged key is not written, and an
  // IncreaseLevel the rule leaves absent stays absent.
  if (result.after.levelLastPassed != before.levelLastPassed) {
    keys::LevelLastPassed.Set(store, result.after.levelLastPassed);
  }
  if (result.after.increaseLevel != before.increaseLevel) {
    keys::IncreaseLevel.Set(store, *result.after.increaseLevel);
  }
  if (levelNumber) {
    if (Text* text = levelNumber->Get<Text>()) {
      text->SetTextId("level.number", {{"n", result.shown}});
    } else {
      Warn("the object tagged LevelNumber has no Text");
    }
  }
}

// Order matters in two places. RewardBalloonCheck comes before FollowerPopUpCheck, which asks
// whether the balloon is showing, and FollowerPopUpCheck comes before ThorHammerCheck and
// LuletteCheck, which can open the house it also asks about. The plain holder checks can be called
// without a condition because ShowStartPanel ignores a holder that is not the level's.
void FenomenManager::PanelChecks() {
  CostumesCheck();
  NicknameCheck();
  GiftStatueCheck();
  ShowerCheck();
  BarberCheck();
  ClotheCheck();
  SportCheck();
  PizzaCheck();
  BeautyCheck();
  RewardBalloonCheck();
  FollowerPopUpCheck();
  ThorHammerCheck();
  LuletteCheck();
  SponsorshipCheck();
  SaniRunoCheck();
  MovieDirectorCheck();
  FogueCheck();
  FinderCheck();
  PhoneHackerCheck();
  ClotheChangeCheck();
}

void FenomenManager::CollectionCheckRvFree() {
  if (!IsCollectionLevel(sceneIndex) || !collectionPanelRvFree) return;
  // Once all eight are collected the bubble would open an empty offer.
  if (!collections::AnyLeftToCollect(Store())) return;
  if (ViewObject* chest = collectionPanelRvFree->Child(0)) chest->SetActive(true);
}

// --- the panel checks ------------------------------------------------------------
// Which panel a level opens is its row's panel in the level table, given to
// the manager as startPanelTag / startPanelChild; a check shows it when the
// panel is its holder's and its own condition holds.

void FenomenManager::CostumesCheck() {
  // The costume offers, by child of the costume panel.
  static const IntKey* const kOffers[] = {&keys::Bunny, &keys::Military, &keys::Uniform};
  // The child number doubles as the index into kOffers, so it is bounded before use; the 3 has to
  // follow the table's length. Child 1, for example, is the Military offer and opens while that
  // key is 0.
  if (!OpensAtStart(costumePanel) || startPanelChild < 0 || startPanelChild >= 3) return;
  if (kOffers[startPanelChild]->Get(Store()) == 0) ShowStartPanel(costumePanel);
}

void FenomenManager::NicknameCheck() {
  if (nicknameText) nicknameText->SetText("@" + keys::Nickname.Get(Store()));
}

void FenomenManager::GiftStatueCheck() {
  // Asks whether the key exists, not what it holds, so even a stored 0 keeps the box closed.
  if (!keys::GirlStatue.Has(Store())) ShowStartPanel(mysteryBoxPanel);
}

void FenomenManager::ShowerCheck() {
  ShowStartPanel(showerPanel);
}

void FenomenManager::BarberCheck() {
  ShowStartPanel(barberPanel);
}

void FenomenManager::ClotheCheck() {
  ShowStartPanel(clothePanel);
}

void FenomenManager::SportCheck() {
  ShowStartPanel(sportPanel);
}

void FenomenManager::PizzaCheck() {
  ShowStartPanel(pizzaPanel);
}

void FenomenManager::BeautyCheck() {
  ShowStartPanel(beautyPanel);
}

void FenomenManager::RewardBalloonCheck() {
  // ShowStartPanel would make this test itself, but the timed gold must not start on levels where
  // the balloon stays closed.
  if (!OpensAtStart(rewardBalloon)) return;
  ShowStartPanel(rewardBalloon);
  timedGold::GoldCountStart(GetEngine());
}

void FenomenManager::FollowerPopUpCheck() {
  if (OffersFollowers(sceneIndex, house::IsShown(GetEngine()), IsChildShown(rewardBalloon, 0))) {
    SetChildActive(followerPanel, 0, true);
  }
}

void FenomenManager::ThorHammerCheck() {
  const std::optional<HouseAtStart> opening = HouseOpensAtStart(sceneIndex);
  // Openings that keep the leaderboard are left to LuletteCheck, so a level's house opening is
  // never handled by both checks.
  if (!opening || !opening->hidesLeaderboard) return;
  if (Follower* board = Follower::instance.Get()) board->HidePanel();
  house::Open(GetEngine(), opening->stripX);
  house::MansionOpen(GetEngine());
}

void FenomenManager::LuletteCheck() {
  // The Lulette panel takes priority: the house is paused and closed first, and the return skips
  // the house opening below.
  if (OpensAtStart(lulettePanel)) {
    house::TweenAnimPause(GetEngine());
    house::Close(GetEngine());
    ShowStartPanel(lulettePanel);
    return;
  }
  const std::optional<HouseAtStart> opening = HouseOpensAtStart(sceneIndex);
  if (opening && !opening->hidesLeaderboard) {
    house::Open(GetEngine(), opening->stripX);
    house::MansionOpen(GetEngine());
  }
}

void FenomenManager::SponsorshipCheck() {
  ShowStartPanel(sponsorshipPanel);
}

void FenomenManager::SaniRunoCheck() {
  ShowStartPanel(sanirunoPanel);
}

void FenomenManager::MovieDirectorCheck() {
  ShowStartPanel(movieDirector);
}

void FenomenManager::FogueCheck() {
  ShowStartPanel(fogueHolder);
}

void FenomenManager::FinderCheck() {
  ShowStartPanel(finderHolder);
}

void FenomenManager::PhoneHackerCheck() {
  ShowStartPanel(phoneHacker);
}

void FenomenManager::ClotheChangeCheck() {
  ShowStartPanel(clotheChange);
}

// True for the holder whose tag equals startPanelTag. A missing holder or an empty tag gives
// false, so a level without a start panel opens none of these.
bool FenomenManager::OpensAtStart(const Ref<ViewObject>& holder) const {
  return holder && !startPanelTag.empty() && holder->Tag() == startPanelTag;
}

// startPanelChild picks among a holder's panels: tag "SportHolder" with child 2 shows the third
// child of that holder.
void FenomenManager::ShowStartPanel(const Ref<ViewObject>& holder) {
  if (OpensAtStart(holder)) SetChildActive(holder, startPanelChild, true);
}

// Bound as an op and not called by PanelChecks. The scene is fixed by index, so inserting another
// scene before 55 would move the encounter.
void FenomenManager::BeggerManCheck() {
  if (sceneIndex == 55) SetChildActive(beggerMan, 0, true);
}

void FenomenManager::CollectionCheck() {
  if (IsCollectionLevel(sceneIndex)) SetChildActive(collectionPanel, 0, true);
}

// --- the choice --------------------------------------------------------------------

void FenomenManager::Right() {
  if (canvas) canvas->Play("Right");
  if (butonLeft) {
    // The other button stops taking presses through interactable, while the pressed one has its
    // whole component disabled; Left does the same with the roles swapped.
    if (auto* button = butonLeft->Get<Button>()) button->interactable = false;
  }
  if (butonRight) {
    if (auto* button = butonRight->Get<Button>()) button->SetEnabled(false);
  }
  ChoiceSparkle(3);
  if (sceneIndex == 1 && keys::TutorialLevel1.Get(Store()) == 0)
    keys::TutorialLevel1.Set(Store(), 1);
}

void FenomenManager::Left() {
  if (canvas) canvas->Play("Left");
  if (butonRight) {
    if (auto* button = butonRight->Get<Button>()) button->interactable = false;
  }
  if (butonLeft) {
    if (auto* button = butonLeft->Get<Button>()) button->SetEnabled(false);
  }
  ChoiceSparkle(1);
}

// Right passes child 3 and Left child 1. The sparkle is activated where it stands and then slides
// to x = 0 in 0.4 s.
void FenomenManager::ChoiceSparkle(int child) {
  // The sparkle only shows over an outfit that is already on.
  if (!clothes || !clothes->ActiveSelf() || !particlesHolder) return;
  ViewObject* sparkle = particlesHolder->Child(child);
  if (sparkle == nullptr) return;
  sparkle->SetActive(true);
  GetEngine().GetTweens().MoveX(*sparkle, 0, 0.4f);
}

void FenomenManager::Clothes() {
  OutfitOutcome(true);
}

void FenomenManager::Clothes2() {
  OutfitOutcome(false);
}

// Shared by Clothes (right) and Clothes2 (wrong). It shows the feedback at once, then starts two
// independent routines: one for followers and one that waits 5 s and then leaves the scene. The
// scene change does not wait for the count to finish.
void FenomenManager::OutfitOutcome(bool right) {
  Engine& engine = GetEngine();
  PrefStore& store = Store();
  if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->VibrateChoices();
  if (ViewObject* feed = engine.FindWithTag("Feed")) {
    if (ViewObject* panel = feed->Child(0)) panel->SetActive(true);
  } else {
    Warn("no object tagged Feed");
  }
  PlayInterfaceClose(!right);
  if (SFXManager* sfx = SFXManager::instance.Get()) {
    sfx->SetMusicVolume(0);
    sfx->Pop();
    sfx->Challenge();
  }
  ProductAnalytics& analytics = engine.Services().GetProductAnalytics();
  if (right) {
    SendOnce(store, keys::LevelAnswers(sceneIndex), [&] {
      analytics.Progression(ProgressionStatus::Start, "Answers",
                            LevelEventName(sceneIndex, "True"));
    });
  } else {
    // Every wrong outfit is reported, with no flag.
    analytics.Progression(ProgressionStatus::Start, "Answers", LevelEventName(sceneIndex, "False"));
  }
  SetChildActive(arrow, right ? 0 : 1, true);
  if (right) SetShown(hearts, true);
  SetShown(idle, false);
  SetShown(right ? clothes : clothes2, true);
  if (ViewObject* canvasObject = SceneCanvas()) {
    // Position in the hierarchy is the contract here: the feed panel goes under child 2 of Canvas
    // child 2, whereas Fail uses child 2 of Canvas child 1. Reordering the Canvas children breaks
    // both.
    ViewObject* holder =
        canvasObject->Child(2) != nullptr ? canvasObject->Child(2)->Child(2) : nullptr;
    if (holder != nullptr) {
      engine.Instantiate("TiktokPanel", holder);
    } else {
      Warn("Canvas child 2 has no child 2 for the feed panel");
    }
  } else {
    Warn("no object named Canvas");
  }
  if (canvas) canvas->Play("Left");
  // A right outfit ends the level on its panel: the road and the multiplier.
  if (right && road::OpenLevelEnd(engine)) ClearLevelEndSide();
  // A wrong outfit offers to replay the level, once the outcome has shown.
  if (!right) Invoke("OpenRestartPrompt", kRestartPromptSeconds);
  StartRoutine(right ? FollowerPlus() : FollowerDec());
  // Both exits lead from scene 2 to TutorialHouse; they differ in the argument passed to
  // AskForInterstitial.
  if (sceneIndex == 2 && keys::LevelNumber.Get(store) == 1) {
    NextSceneTutorial();
  } else {
    NextScene();
  }
  // Avatars appear from scene 15 on, the same scene from which the leaderboard can show at start.
  if (sceneIndex > 14) SetShown(right ? avatarHappy : avatarSad, true);
}

// The mishap path: like a wrong outfit it costs followers and moves on after the usual wait, but
// it reports the wrong answer once per level, plays a random fail animation and opens the trend
// prompt instead of the restart prompt.
void FenomenManager::Fail() {
  Engine& engine = GetEngine();
  PrefStore& store = Store();
  if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->VibrateChoices();
  PlayInterfaceClose(true);
  SFXManager* sfx = SFXManager::instance.Get();
  if (sfx != nullptr) {
    sfx->SetMusicVolume(0);
    sfx->Pop();
  }
  SendOnce(store, keys::LevelAnswersFalse(sceneIndex), [&] {
    engine.Services().GetProductAnalytics().Progression(ProgressionStatus::Start, "Answers",
                                                        LevelEventName(sceneIndex, "False"));
  });
  const int k = engine.GetRandom().Range(0, 3);
  if (ViewObject* canvasObject = SceneCanvas()) {
    ViewObject* holder =
        canvasObject->Child(1) != nullptr ? canvasObject->Child(1)->Child(2) : nullptr;
    if (holder != nullptr) {
      engine.Instantiate(fmt::format("FailAnim{}", k), holder);
    } else {
      Warn("Canvas child 1 has no child 2 for the fail animation");
    }
  } else {
    Warn("no object named Canvas");
  }
  if (sfx != nullptr) sfx->Fail();
  // She starts at the mishap where she stands.
  if (idle) {
    if (Heroine* heroine = idle->Get<Heroine>()) heroine->Shocked();
  }
  if (trend) {
    if (ViewObject* prompt = trend->Child(0)) prompt->SetActive(true);
  }
  if (arrow) {
    if (ViewObject* mark = arrow->Child(1)) mark->SetActive(true);
  }
  StartRoutine(FollowerDec());
  NextScene();
  if (sceneIndex > 14 && avatarSad) avatarSad->SetActive(true);
}

// The argument controls the warning alone: a wrong outfit or a fail passes true, a right outfit
// false, and in each case a missing animator just skips the animation.
void FenomenManager::PlayInterfaceClose(bool required) {
  ViewObject* holder = GetEngine().FindWithTag("GameUIHolder");
  Animator* animator = holder != nullptr ? holder->Get<Animator>() : nullptr;
  if (animator != nullptr) {
    animator->Play("GameUI_Close");
  } else if (required) {
    Warn("no Animator on an object tagged GameUIHolder");
  }
}

void FenomenManager::ClearLevelEndSide() {
  ViewObject::Box side;
  ViewObject* canvasObject = SceneCanvas();
  // The caller runs this after OpenLevelEnd has succeeded, since the area comes from the level-end
  // panel; a false from SideArea leaves the scenery as it is.
  if (canvasObject == nullptr || !road::SideArea(GetEngine(), side)) return;
  // Each piece by the box a player sees: a prop's art, the bubble's card.
  std::vector<std::pair<ViewObject*, const ViewObject*>> pieces;
  // Pieces are gathered before any is hidden, pairing the object to switch off with the child
  // whose box is tested. A piece without that child, or one already invisible, is left alone.
  if (ViewObject* scenery = canvasObject->Find("Backdrop/Scenery")) {
    for (const auto& spot : scenery->Children())
      pieces.emplace_back(spot.get(), spot->Find("Art"));
  }
  if (ViewObject* bubble = canvasObject->Find("Panels/CollectionRvFree/FreeItem"))
    pieces.emplace_back(bubble, bubble->Find("Card"));
  for (const auto& [piece, look] : pieces) {
    // Gone with the panel's opening: both change in the same frame.
    if (look != nullptr && look->ActiveInHierarchy() && look->WorldBox().Overlaps(side))
      piece->SetActive(false);
  }
}

// --- followers ---------------------------------------------------------------------

float FenomenManager::FollowerCount() const {
  return Follower::LiveCount(Store());
}

void FenomenManager::SetFollowerCount(float count) {
  Follower::SetLiveCount(Store(), count);
}

// The award is fixed by the old multiplier m, the pace by the new one. With m = 1 and no
// followers, the target is 10,000, Multi becomes 1.7 and each step adds 85, so 118 steps end at
// 10,030: the last step may overshoot the target.
Routine FenomenManager::FollowerPlus() {
  // No gold text refresh: the level-end counter reveals the award.
  if (GoldManager* wallet = GoldManager::instance.Get())
    wallet->GiveGoldDontUpdate(50, gold_source::kLevel);
  keys::Answer.Set(Store(), 1);
  const float m = keys::Multi.Get(Store());
  const float target = FollowerCount() + m * 10000.0f;
  followerMultiplier = m + 0.7f;
  keys::Multi.Set(Store(), followerMultiplier);
  // The key stands in for Follower's in-memory count, so each step is stored
  // as it is added; the count is never behind the display.
  while (FollowerCount() < target) {
    SetFollowerCount(FollowerCount() + followerMultiplier * 50.0f);
    UpdateFollower();
    co_await NextFixedStep();
  }
}

Routine FenomenManager::FollowerDec() {
  // A wrong answer pays the level's 50 gold as well.
  if (GoldManager* wallet = GoldManager::instance.Get())
    wallet->GiveGoldDontUpdate(50, gold_source::kLevel);
  keys::Answer.Set(Store(), 2);
  if (!(FollowerCount() > 0)) co_return;
  // No end of its own: the loss runs until the count is gone or the scene
  // unloads under it.
  while (true) {
    // From 60 the steps give 35 and 10, and the next would be -15, so the count is set to 0 and
    // the routine ends. A count of exactly 25 stores 0 first and ends on the step after.
    const float count = FollowerCount() - 25.0f;
    if (count < 0) {
      SetFollowerCount(0);
      co_return;
    }
    SetFollowerCount(count);
    UpdateFollower();
    co_await NextFixedStep();
  }
}

// Reads the stored count, so a caller has to store the new value before calling.
void FenomenManager::UpdateFollower() {
  if (textFollower) textFollower->SetText(FollowerSimplifier(FollowerCount()));
}

void FenomenManager::Get50KFollower() {
  const float count = FollowerCount();
  // Adds a tenth of what is there: 20,000 becomes 22,000, 500,000 becomes 550,000, and zero stays
  // zero.
  SetFollowerCount(count + count * 0.1f);
  UpdateFollower();
  SetChildActive(followerPanel, 0, false);
}

// --- advances ---------------------------------------------------------------------

void FenomenManager::NextScene() {
  StartRoutine(NextSceneRoutine());
}

void FenomenManager::NextSceneTutorial() {
  StartRoutine(NextSceneTutorialRoutine());
}

void FenomenManager::Restart() {
  StartRoutine(RestartRoutine());
}

Routine FenomenManager::NextSceneRoutine() {
  co_await Seconds(5);
  AskForInterstitial(true);
  co_await Seconds(0.1);
  Engine& engine = GetEngine();
  if (sceneIndex == 2) {
    engine.LoadScene("TutorialHouse");
  } else {
    // LevelNumber is raised on this branch alone; leaving scene 2 for TutorialHouse keeps it as it
    // is, so it cannot be derived from the scene index.
    keys::LevelNumber.Set(Store(), keys::LevelNumber.Get(Store()) + 1);
    engine.LoadScene(NextLevelIndex(sceneIndex, engine.SceneCount()));
  }
}

Routine FenomenManager::NextSceneTutorialRoutine() {
  co_await Seconds(5);
  // False asks for the ad regardless of scene and noAds; a missing AdController is what still
  // stops the request here.
  AskForInterstitial(false);
  co_await Seconds(0.1);
  GetEngine().LoadScene("TutorialHouse");
}

// Leaves at once, with no wait for an outcome, and unlike NextSceneRoutine it raises LevelNumber
// before the scene 2 test, so the step to TutorialHouse counts too.
void FenomenManager::NextSceneDissmis() {
  AskForInterstitial(true);
  Engine& engine = GetEngine();
  keys::LevelNumber.Set(Store(), keys::LevelNumber.Get(Store()) + 1);
  if (sceneIndex == 2) {
    engine.LoadScene("TutorialHouse");
  } else {
    engine.LoadScene(NextLevelIndex(sceneIndex, engine.SceneCount()));
  }
}

Routine FenomenManager::RestartRoutine() {
  co_await Seconds(4);
  // Reloading the scene builds a new manager, while the follower count and Multi in the store keep
  // what this attempt changed.
  GetEngine().LoadScene(GetEngine().ActiveSceneIndex());
}

void FenomenManager::Reset() {
  if (keys::Last.Get(Store()) == GetEngine().SceneCount() - 3) GetEngine().LoadScene(1);
}

// The id is static, so it is set even when there is no AdController; in that case no video is
// asked for.
void FenomenManager::TryAgain() {
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  // Its reward reloads scene 1.
  AdController::idNew = 1;
  if (AdController* ads = AdController::Instance.Get()) ads->ShowRewardedVideo();
}

void FenomenManager::WronTrend() {
  SetChildActive(trend, 0, true);
  SetChildActive(restart, 0, true);
}

void FenomenManager::OpenRestartPrompt() {
  SetChildActive(restart, 0, true);
}

void FenomenManager::PanelClose() {
  if (Follower* board = Follower::instance.Get()) board->HidePanel();
}

// Looks the field up afresh on each call, so customLevelField ends up empty if the scene has none.
// Text that ParseSceneIndex rejects against the scene count loads nothing.
void FenomenManager::StartGameCustomLevelPanel() {
  ViewObject* fieldObject = GetEngine().FindWithTag("InputField");
  customLevelField =
      Ref<InputField>(fieldObject != nullptr ? fieldObject->Get<InputField>() : nullptr);
  if (!customLevelField) return;
  if (const auto index = ParseSceneIndex(customLevelField->text, GetEngine().SceneCount())) {
    GetEngine().LoadScene(*index);
  }
}

void FenomenManager::CallWithDelayShowInter() {
  Invoke("ShowInterAfterReview", 3);
}

void FenomenManager::ShowInterAfterReview() {
  AskForInterstitial(true);
}

void FenomenManager::AskForInterstitial(bool unlessFirstOrNoAds) {
  AdController* ads = AdController::Instance.Get();
  if (ads == nullptr) return;
  // Leaving scene 1 never shows one, and noAds asks for none.
  if (unlessFirstOrNoAds && (sceneIndex == 1 || ads->noAds)) return;
  ads->ShowInter();
}

// --- the clean screen ------------------------------------------------------------

void FenomenManager::CloseUI() {
  SetUIShown(false);
}

void FenomenManager::OpenUI() {
  SetUIShown(true);
}

// Switches the Text and badge Image components, not their objects, so the objects stay active and
// the number keeps its text while hidden.
void FenomenManager::SetUIShown(bool shown) {
  if (levelNumber) {
    SetEnabledIf(levelNumber->Get<Text>(), shown);
    if (ViewObject* badge = levelNumber->Parent()) SetEnabledIf(badge->Get<Image>(), shown);
  }
  if (shown) {
    giftBars::OpenBar(GetEngine());
  } else {
    giftBars::CloseBars(GetEngine());
  }
  if (!gold::SetCounterShown(GetEngine(), shown)) Warn("no object tagged GoldText");
  SetChildActive(gameuiHolder, 1, shown);
}

// --- helpers -------------------------------------------------------------------------

ViewObject* FenomenManager::SceneCanvas() const {
  // The level's own top-level Canvas first: a persistent screen may hold an
  // object of that name too.
  for (ViewObject* top : GetEngine().SceneRoots()) {
    if (top->Name() == "Canvas" && !top->IsDestroyed()) return top;
  }
  return GetEngine().FindByName("Canvas");
}

// A missing holder is passed over quietly because Awake has already listed the required ones;
// Awake does not look at children, so a missing child is reported here with the holder's path and
// the index.
void FenomenManager::SetChildActive(const Ref<ViewObject>& holder, int index, bool active) {
  if (!holder) return;
  if (ViewObject* child = holder->Child(index)) {
    child->SetActive(active);
  } else {
    Warn(fmt::format("{} has no child {}", holder->Path(), index));
  }
}

void FenomenManager::SetShown(const Ref<ViewObject>& object, bool active) {
  if (object) object->SetActive(active);
}

bool FenomenManager::IsChildShown(const Ref<ViewObject>& holder, int index) const {
  const ViewObject* child = holder ? holder->Child(index) : nullptr;
  return child != nullptr && child->ActiveSelf();
}

void FenomenManager::Warn(std::string_view what) {
  // The emplace call tells whether the text was new, so a repeated problem is logged once; two
  // different child numbers make two texts and two warnings.
  if (!warned_.emplace(what).second) return;
  GetLog().Warning("FenomenManager (scene {}): {}", sceneIndex, what);
}

void FenomenManager::Bind(Registry& registry) {
  // Scene data and Invoke refer to these names: the delayed calls to OpenRestartPrompt and
  // ShowInterAfterReview depend on their entries here.
  registry.Add<FenomenManager>("FenomenManager")
      .Field("canvas", &FenomenManager::canvas)
      .Field("idle", &FenomenManager::idle)
      .Field("clothes", &FenomenManager::clothes)
      .Field("clothes2", &FenomenManager::clothes2)
      .Field("hearts", &FenomenManager::hearts)
      .Field("avatarHappy", &FenomenManager::avatarHappy)
      .Field("avatarSad", &FenomenManager::avatarSad)
      .Field("textFollower", &FenomenManager::textFollower)
      .Field("testArea1", &FenomenManager::testArea1)
      .Field("testArea2", &FenomenManager::testArea2)
      .Field("startPanelTag", &FenomenManager::startPanelTag)
      .Field("startPanelChild", &FenomenManager::startPanelChild)
      .Op("Right", &FenomenManager::Right)
      .Op("Left", &FenomenManager::Left)
      .Op("Clothes", &FenomenManager::Clothes)
      .Op("Clothes2", &FenomenManager::Clothes2)
      .Op("Fail", &FenomenManager::Fail)
      .Op("NextScene", &FenomenManager::NextScene)
      .Op("NextSceneTutorial", &FenomenManager::NextSceneTutorial)
      .Op("NextSceneDissmis", &FenomenManager::NextSceneDissmis)
      .Op("Restart", &FenomenManager::Restart)
      .Op("Reset", &FenomenManager::Reset)
      .Op("HouseRoomLockCheck", &FenomenManager::HouseRoomLockCheck)
      .Op("TryAgain", &FenomenManager::TryAgain)
      .Op("WronTrend", &FenomenManager::WronTrend)
      .Op("OpenRestartPrompt", &FenomenManager::OpenRestartPrompt)
      .Op("PanelClose", &FenomenManager::PanelClose)
      .Op("StartGameCustomLevelPanel", &FenomenManager::StartGameCustomLevelPanel)
      .Op("CallWithDelayShowInter", &FenomenManager::CallWithDelayShowInter)
      .Op("ShowInterAfterReview", &FenomenManager::ShowInterAfterReview)
      .Op("BeggerManCheck", &FenomenManager::BeggerManCheck)
      .Op("CollectionCheck", &FenomenManager::CollectionCheck)
      .Op("UpdateFollower", &FenomenManager::UpdateFollower)
      .Op("Get50KFollower", &FenomenManager::Get50KFollower)
      .Op("CloseUI", &FenomenManager::CloseUI)
      .Op("OpenUI", &FenomenManager::OpenUI);
}

}  // namespace fenomen
