// HouseManager: the screen's views, the idle drift and the controls around
// the catalogue (sound, banner, consent, milestones, collection badges,
// statue, guests, next level, the heroine).
#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "ads/AdController.h"
#include "ads/ZavoGDPR.h"
#include "analytics/GameEvents.h"
#include "followers/Follower.h"
#include "house/HouseManager.h"
#include "house/HouseRules.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"
#include "services/SFXManager.h"
#include "state/Keys.h"
#include "wardrobe/CostumeStates.h"
#include "wardrobe/PoseRules.h"

namespace fenomen {

namespace {

// Only valid for a reference into the Costumes() table itself: the index comes from pointer
// distance, so a copied Costume would give a meaningless result.
std::size_t CostumeIndex(const wardrobe::Costume& costume) {
  return static_cast<std::size_t>(&costume - wardrobe::Costumes().data());
}

// An empty reference is skipped, so callers can pass scene parts that were not assigned.
void Show(const Ref<ViewObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// An empty reference counts as hidden, which lets the drift methods test homeScreen in one step.
bool Shown(const Ref<ViewObject>& object) {
  return object && object->ActiveSelf();
}

// Does nothing when the object is empty or carries no Animator.
void PlayState(const Ref<ViewObject>& object, const char* state) {
  if (!object) return;
  if (Animator* animator = object->Get<Animator>()) animator->Play(state);
}

}  // namespace

// --- the two views -----------------------------------------------------------------

void HouseManager::MansionOpen() {
  // The drift stops before the view changes. A TweenAnim still waiting from TweenWait later finds
  // homeScreen hidden and starts no leg.
  StopDrift();
  Show(homeScreen, false);
  Show(returnHome, true);
  Show(returnGame, true);
  StartRoutine(ThrowButtons());
}

void HouseManager::MansionEvent() {
  ProductAnalytics& analytics = GetEngine().Services().GetProductAnalytics();
  SendProgressionAndDesign(analytics, "House", "Mansion_Entered");
  // The second event carries the scene index, so scene 7 reports "Mansion_Entered_Level7" beside
  // the plain event.
  SendProgressionAndDesign(analytics, "House",
                           "Mansion_Entered_Level" + std::to_string(SceneIndex()));
}

// --- the idle drift -------------------------------------------------------------------

void HouseManager::StopDrift() {
  // Either handle may be live: tween holds the rightward leg or the slide to the heroine, tween2
  // the leftward leg. A pending TweenAnim call is not cancelled here; DragStarted does that
  // itself.
  tween.Kill();
  tween2.Kill();
  // The slide to the heroine waits 0.2 s before it makes its tween: a stop
  // ends it too.
  StopRoutine(skinSlide_);
}

// One leg of an endless back-and-forth: its completion starts TweenLeft, which in turn starts this
// again. The loop ends at StopDrift, or when a leg finishes and homeScreen is no longer shown.
void HouseManager::TweenRight() {
  if (!Shown(homeScreen) || !houseContainer) return;
  // Remembers the direction, so that TweenAnim resumes this leg after a pause instead of turning
  // round.
  tweenBool = true;
  // The time depends on where the strip is now, so a leg resumed midway gets a shorter run than
  // one from the far end.
  const int seconds = house::DriftRightSeconds(houseContainer->localPosition.x);
  // The callback holds a Ref and tests it, because the manager may be gone by the time the tween
  // completes.
  Ref<HouseManager> self(*this);
  tween = GetEngine()
              .GetTweens()
              .MoveLocalX(*houseContainer, -house::kDriftEnd, static_cast<float>(seconds))
              .SetEase(Ease::Linear)
              .OnComplete([self] {
                if (self) self->TweenLeft();
              });
}

void HouseManager::TweenLeft() {
  if (!Shown(homeScreen) || !houseContainer) return;
  tweenBool = false;
  const int seconds = house::DriftLeftSeconds(houseContainer->localPosition.x);
  Ref<HouseManager> self(*this);
  tween2 = GetEngine()
               .GetTweens()
               .MoveLocalX(*houseContainer, house::kDriftEnd, static_cast<float>(seconds))
               .SetEase(Ease::Linear)
               .OnComplete([self] {
                 if (self) self->TweenRight();
               });
}

// Started by name through Invoke, so the "TweenAnim" strings in this class must keep matching its
// bound name.
void HouseManager::TweenAnim() {
  if (tweenBool) {
    TweenRight();
  } else {
    TweenLeft();
  }
}

// Any running leg ends first, so the strip rests for the full second before the drift resumes.
void HouseManager::TweenWait() {
  StopDrift();
  Invoke("TweenAnim", 1);
}

void HouseManager::TweenAnimPause() {
  StopDrift();
}

void HouseManager::DragStarted() {
  // Must be read before StopDrift, which ends the very tweens being tested. A drift that is only
  // waiting for its one-second restart counts as running too.
  driftBeforeDrag_ = tween.IsActive() || tween2.IsActive() || IsInvoking("TweenAnim");
  StopDrift();
  // Without this, a restart queued before the drag could move the strip under the player's finger.
  CancelInvoke("TweenAnim");
}

void HouseManager::DragEnded() {
  // The drift returns only if the drag interrupted it; a strip that was at rest stays where the
  // player left it. Clearing the flag keeps a second DragEnded from queuing another restart.
  if (driftBeforeDrag_) Invoke("TweenAnim", 1);
  driftBeforeDrag_ = false;
}

void HouseManager::ScrollBy(float dx) {
  if (!houseContainer) return;
  // A reference into the position, so the assignment below moves the strip. From X 2400 a dx of 50
  // stops at 2420, the same limit the drift uses.
  float& x = houseContainer->localPosition.x;
  x = std::clamp(x + dx, -house::kDriftEnd, house::kDriftEnd);
}

// --- sound, banner, consent, milestones --------------------------------------------

void HouseManager::SoundCheck() {
  // A stored value other than 0 or 1 leaves both icons as they are.
  const int music = keys::Music.Get(Store());
  if (music == 1) {
    Show(soundOn, true);
    Show(soundOff, false);
  } else if (music == 0) {
    Show(soundOff, true);
    Show(soundOn, false);
  }
}

void HouseManager::SoundOn() {
  // Saved even when no SFXManager exists. The icons are not touched here; SoundCheck derives them
  // from this key.
  keys::Music.Set(Store(), 1);
  if (SFXManager* sfx = SFXManager::instance.Get()) {
    sfx->Pop();
    sfx->PlayBGMusic();
  }
}

void HouseManager::SoundOff() {
  keys::Music.Set(Store(), 0);
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->StopBGMusic();
}

void HouseManager::ShowBanner() {
  if (AdController* ads = AdController::Instance.Get()) ads->ShowBanner();
}

void HouseManager::HideBanner() {
  if (AdController* ads = AdController::Instance.Get()) ads->HideBanner();
}

void HouseManager::OpenHideButtons() {
  if (customButtons) customButtons->SetActive(!customButtons->ActiveSelf());
}

void HouseManager::CheckGDPROpen() {
  // Every status except DoesNotApply shows the button, and a later call hides it again if the
  // status changes.
  Show(gdprButton, ZavoGDPR::Status() != ZavoGDPR::UserStatus::DoesNotApply);
}

void HouseManager::GdprButton() {
  ZavoGDPR::Show();
}

void HouseManager::MilestoneButtonOpen() {
  ViewObject* ui = GetEngine().FindWithTag("GameUIHolder");
  Animator* animator = ui != nullptr ? ui->Get<Animator>() : nullptr;
  // The state is looked up first, so a UI whose animator lacks "GameUI_Open" is left alone.
  if (animator != nullptr && animator->states.IndexOf("GameUI_Open") >= 0) {
    animator->Play("GameUI_Open");
  }
}

// --- collection badges -------------------------------------------------------------

void HouseManager::TimedRewardCheck() {
  // Only ever reveals the badge parts: with nothing owned they keep their current state rather
  // than being hidden.
  if (!house::AnyCollectionItemOwned(Store())) return;
  for (const Ref<ViewObject>& part : {timedReward, textInfo, textInfo2})
    Show(part, true);
}

void HouseManager::TimedRewardCheckFree() {
  if (!house::AnyCollectionItemOwned(Store())) return;
  for (const Ref<ViewObject>& part :
       {timedRewardFree, textInfoFree, textInfo2Free, collectionButtonFree})
    Show(part, true);
}

void HouseManager::TimedRewardCheckRvFree() {
  GetLog().Warning("CollectionCheck1");
  if (!house::AnyCollectionItemOwned(Store())) return;
  GetLog().Warning("CollectionCheck2");
  for (const Ref<ViewObject>& part :
       {timedRewardRvFree, textInfoRvFree, textInfo2RvFree, collectionButtonRvFree})
    Show(part, true);
}

Routine HouseManager::CollectionCheckAB() {
  // The scene index and the owned items are read after the wait, so an item gained within these 4
  // s counts.
  co_await Seconds(4);
  if (house::CollectionBadgeScene(SceneIndex(), GetEngine().SceneCount())) {
    TimedRewardCheckRvFree();
  }
}

// --- statue, guests, next level ---------------------------------------------------

void HouseManager::GiftStatueCheck() {
  // Value 1 plays the arrival and scrolls to the statue, 2 shows it settled with its pin and no
  // hand, and other values change nothing. GirlStatuePref makes the step to 2.
  const int statue = keys::GirlStatue.Get(Store());
  if (statue == 1) {
    Show(statueHolder, true);
    PlayState(statueHolder, "StatueClick");
    // The handle of this slide is not kept, so StopDrift cannot end it.
    if (houseContainer) GetEngine().GetTweens().MoveLocalX(*houseContainer, 2230, 1.5f);
  } else if (statue == 2) {
    Show(statuePin, true);
    Show(statueHand, false);
    Show(statueHolder, true);
    PlayState(statueHolder, "StatueIdle");
  }
}

void HouseManager::GirlStatuePref() {
  keys::GirlStatue.Set(Store(), 2);
}

void HouseManager::ThorHammerHouse() {
  // HeroineLook reads whether the hammer is visible, so this has to run before the heroine is
  // chosen.
  Show(thorHammer, SceneIndex() == 32);
}

void HouseManager::LuletteHouse() {
  Show(lulette, SceneIndex() == 20);
}

void HouseManager::NextLevel() {
  PrefStore& store = Store();
  // Both keys are written before the scene load, so the new scene reads the raised level number: a
  // stored 4 becomes 5.
  keys::LevelNumber.Set(store, keys::LevelNumber.Get(store) + 1);
  keys::Hands.Set(store, 2);
  GetEngine().LoadScene(2);
}

// --- the heroine ---------------------------------------------------------------------

void HouseManager::WomanPosCamera(ViewObject* skin) {
  if (skin == nullptr) return;
  // When her place matches no stretch, womanPos keeps its previous value and SkinSlide goes there.
  if (const std::optional<int> pos = house::WomanPosFor(skin->localPosition.x)) womanPos = *pos;
}

// A worn costume wins over everything, including the hammer. Without one, a visible hammer means
// no heroine at all, and otherwise WomanDefault2 picks between the two default looks. The result
// is also null when the chosen reference is empty.
ViewObject* HouseManager::HeroineLook() const {
  const PrefStore& store = Store();
  if (const wardrobe::Costume* worn = wardrobe::Worn(store)) {
    // Relies on kCostumeCharacters listing its members in the same order as wardrobe::Costumes();
    // reordering one alone would show the wrong character.
    return (this->*kCostumeCharacters[CostumeIndex(*worn)]).Get();
  }
  if (Shown(thorHammer)) return nullptr;
  return (keys::WomanDefault2.Get(store) == 1 ? defaultWoman : defaultWoman2).Get();
}

void HouseManager::WomanCostumeCheck() {
  const PrefStore& store = Store();
  const wardrobe::Costume* worn = wardrobe::Worn(store);
  // Chosen once, so the object left visible is also the one that gets the pose.
  ViewObject* look = HeroineLook();
  // One heroine at a time: every other look is put away, so a save reset or
  // the shower's fresh look never leaves two of her in the house.
  Show(defaultWoman, look != nullptr && look == defaultWoman.Get());
  Show(defaultWoman2, look != nullptr && look == defaultWoman2.Get());
  for (const auto field : kCostumeCharacters) {
    const Ref<ViewObject>& character = this->*field;
    Show(character, character && character.Get() == look);
  }
  // Default looks stop here and get no pose from this method, since the pose name is built from
  // the costume's prefix.
  if (worn == nullptr || look == nullptr) return;
  const int pose = wardrobe::DrawPose(wardrobe::HasOwnPoseSets(*worn), Follower::LiveCount(store),
                                      GetEngine().GetRandom());
  if (Animator* animator = look->Get<Animator>()) {
    // The state name is the prefix followed directly by the number, so pose 3 plays the state
    // "<prefix>3".
    animator->Play(fmt::format("{}{}", worn->posePrefix, pose));
  }
}

void HouseManager::TweenSkinCheck() {
  // Also ends a slide still waiting from an earlier call, so quick costume changes do not stack
  // several slides.
  StopDrift();
  skinSlide_ = StartRoutine(SkinSlide());
}

Routine HouseManager::SkinSlide() {
  co_await Seconds(0.2);
  // Looked up after the wait, so the slide follows whatever she wears by then. A visible hammer
  // cancels the slide even when a costume is worn.
  ViewObject* look = HeroineLook();
  if (look == nullptr || Shown(thorHammer) || !houseContainer) co_return;
  WomanPosCamera(look);
  Ref<HouseManager> self(*this);
  // Stored in tween like a drift leg, so StopDrift and a drag can interrupt it. Undisturbed, the
  // drift resumes 3.2 s after TweenSkinCheck: 0.2 s wait, 2 s slide, then the 1 s pause of
  // TweenWait.
  tween = GetEngine()
              .GetTweens()
              .MoveLocalX(*houseContainer, static_cast<float>(womanPos), 2)
              .SetEase(Ease::Linear)
              .OnComplete([self] {
                if (self) self->TweenWait();
              });
}

}  // namespace fenomen
