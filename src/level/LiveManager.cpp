/*
 * Runs a live-stream level from the first answer to the next scene. The buttons' operations claim
 * a question through TakeFirst or TakeSecond, swap what is shown at once, and leave the timed
 * parts to routines. The gain routines share barSize and the vote counts and redraw both on each
 * step. The second answer or the rewarded push leads to one Result, which judges by correctNumber
 * and then loads the next scene.
 */
#include "level/LiveManager.h"

#include <fmt/format.h>

#include "ads/RewardedRequest.h"
#include "level/LevelRules.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "services/SFXManager.h"
#include "services/VibrationManager.h"

namespace fenomen {

namespace {

// Equal to kResultDelay, so after a second answer the result appears about when the bar starts to
// move.
constexpr double kAnswerDelay = 2;
constexpr double kResultDelay = 2;
constexpr double kResultSeconds = 3;
constexpr float kShrinkSeconds = 0.2f;

void SetShown(const Ref<ViewObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void Play(const Ref<Animator>& animator, const char* state) {
  if (animator) animator->Play(state);
}

}  // namespace

// The manager that woke last is the one rewards reach.
void LiveManager::Awake() {
  instance = Ref<LiveManager>(*this);
}

void LiveManager::OnDestroy() {
  // A newer manager that has already taken the place keeps it.
  if (instance.Get() == this) instance = {};
}

void LiveManager::Start() {
  redNumber = kStartRed;
  blueNumber = kStartBlue;
  ShowCounts();
  barSize = kStartBar;
  // Read before ResizeBar first changes the size. A bar 500 wide centred on 0 gives -250, and at
  // width 650 its centre then moves to 75, with the left edge still at -250.
  if (redBar) barLeft_ = redBar->localPosition.x - redBar->size.x / 2;
  ResizeBar();
}

void LiveManager::ResizeBar() {
  if (!redBar) return;
  // Never drawn inside out, however far the blue side pushes.
  const float width = barSize > 0 ? static_cast<float>(barSize) : 0.0f;
  redBar->size = {width, kBarHeight};
  redBar->localPosition.x = barLeft_ + width / 2;
}

void LiveManager::ShowCounts() {
  if (redText) redText->SetText(fmt::format("{}", redNumber));
  if (blueText) blueText->SetText(fmt::format("{}", blueNumber));
}

// Any missing link, from the bar down to the Animator, only means that no effect plays.
void LiveManager::PlayEffect(int child, const char* state) {
  ViewObject* effects = redBar ? redBar->Child(0) : nullptr;
  ViewObject* effect = effects != nullptr ? effects->Child(child) : nullptr;
  if (Animator* animator = effect != nullptr ? effect->Get<Animator>() : nullptr) {
    animator->Play(state);
  }
}

Routine LiveManager::RedGain() {
  co_await Seconds(kAnswerDelay);
  PlayEffect(0, "BackForward");
  // Set after the delay, from the bar as it is then. A first gain running alone takes 150 frames:
  // the bar goes from 500 to 650 and the red count from 30 to 180.
  const int target = barSize + kAnswerGain;
  while (barSize < target) {
    ++barSize;
    ++redNumber;
    ShowCounts();
    ResizeBar();
    co_await NextFrame();
  }
  PlayEffect(0, "Empty");
}

Routine LiveManager::BlueGain() {
  co_await Seconds(kAnswerDelay);
  PlayEffect(1, "BlueBack");
  // The same steps downward: alone from the start, the bar falls from 500 to 350 and the blue
  // count rises from 25 to 175.
  const int target = barSize - kAnswerGain;
  while (barSize > target) {
    ++blueNumber;
    ShowCounts();
    --barSize;
    ResizeBar();
    co_await NextFrame();
  }
  PlayEffect(1, "Empty");
}

Routine LiveManager::RewardGain() {
  // Counted before the first wait, so Result, started at the end of this routine, sees it and she
  // wins.
  ++correctNumber;
  co_await NextFrame();
  PlayEffect(0, "BackForward");
  const int target = barSize + kRewardGain;
  while (barSize < target) {
    // Two of bar and one vote per frame, so a push running alone takes 250 frames and brings 250
    // votes.
    barSize += 2;
    ++redNumber;
    ShowCounts();
    ResizeBar();
    co_await NextFrame();
  }
  // Called after the loop, so the push has finished growing the bar before the result's delay
  // begins.
  WinOrLose();
}

Routine LiveManager::SecondQuestion() {
  co_await Seconds(kAnswerDelay);
  SetShown(button1, false);
  SetShown(button2, false);
  SetShown(button3, true);
  SetShown(button4, true);
  SetShown(button5, true);
  Play(canvasAnim, "Button2");
  co_await NextFrame();
}

Routine LiveManager::Result() {
  co_await Seconds(kResultDelay);
  // One right answer out of two is enough, and the push counts as one; two wrong answers lose.
  if (correctNumber >= 1) {
    SetShown(winGirl, true);
    SetShown(loseMan, true);
    SetShown(confetti, true);
  } else {
    SetShown(winMan, true);
    SetShown(loseGirl, true);
  }
  co_await Seconds(kResultSeconds);
  ShutPanel();
}

void LiveManager::CorrectAnswer() {
  ++correctNumber;
  StartRoutine(RedGain());
}

void LiveManager::FalseAnswer() {
  StartRoutine(BlueGain());
}

bool LiveManager::TakeFirst() {
  if (firstDone_) return false;
  firstDone_ = true;
  return true;
}

bool LiveManager::TakeSecond() {
  // The second question opens only after the first was answered.
  if (!firstDone_ || secondDone_) return false;
  // The push claims this too, so after it the second question can't be answered, and after an
  // answer a late reward changes nothing.
  secondDone_ = true;
  return true;
}

void LiveManager::OpenGirlSing() {
  if (!TakeFirst()) return;
  SetShown(levelConfetti1, true);
  Play(manAnim, "ManSad");
  StartRoutine(SecondQuestion());
  CorrectAnswer();
  SetShown(girlIdle, false);
  SetShown(girlSing, true);
}

void LiveManager::OpenMakeup() {
  if (!TakeFirst()) return;
  SetShown(levelConfettiSad1, true);
  Play(manAnim, "ManHappy");
  StartRoutine(SecondQuestion());
  FalseAnswer();
  SetShown(girlIdle, false);
  SetShown(girlSing, false);
  SetShown(girlMakeup, true);
}

void LiveManager::GirlMaid() {
  if (!TakeSecond()) return;
  // The push is no longer on offer once the second question is answered.
  if (button5) GetEngine().GetTweens().Scale(*button5, 0, kShrinkSeconds);
  SetShown(levelConfetti2, true);
  // Started ahead of CorrectAnswer, yet the answer still counts, since Result reads correctNumber
  // only after its delay.
  WinOrLose();
  Play(manAnim, "ManSad");
  CorrectAnswer();
  SetShown(girlSing, false);
  SetShown(girlMakeup, false);
  SetShown(girlMaid, true);
}

void LiveManager::OpenEat() {
  if (!TakeSecond()) return;
  if (button5) GetEngine().GetTweens().Scale(*button5, 0, kShrinkSeconds);
  SetShown(levelConfettiSad2, true);
  WinOrLose();
  Play(manAnim, "ManHappy");
  FalseAnswer();
  SetShown(girlSing, false);
  SetShown(girlMakeup, false);
  SetShown(girlEat, true);
}

void LiveManager::WatchVideo(int number) {
  // A push asked for after the second answer would pay into a decided stream.
  if (secondDone_) return;
  // Only the request goes out here; the votes come when the reward calls RewardButton.
  if (!RequestRewardedVideo(number)) {
    GetLog().Warning("LiveManager: no ad controller on stage for placement {}", number);
  }
}

void LiveManager::RewardButton() {
  // Refused before the first answer as well as after the second.
  if (!TakeSecond()) return;
  StartRoutine(RewardGain());
  Play(manAnim, "ManSad");
  SetShown(girlSing, false);
  SetShown(girlMakeup, false);
  SetShown(girlDance, true);
  SetShown(areaFalse, false);
  SetShown(areaTrue, true);
  // The push stands in for the second answer, so both answer buttons shrink away with it.
  for (const Ref<ViewObject>& button : {button3, button4, button5}) {
    if (button) GetEngine().GetTweens().Scale(*button, 0, kShrinkSeconds);
  }
  SetShown(confetti, true);
  if (mexicanGuy) {
    if (Animator* animator = mexicanGuy->Get<Animator>()) animator->Play("MexicanGuyEnter");
  }
}

void LiveManager::WinOrLose() {
  // One result: the second answer and the push each lead here.
  if (resultStarted_) return;
  resultStarted_ = true;
  StartRoutine(Result());
}

void LiveManager::ShutPanel() {
  Engine& engine = GetEngine();
  engine.LoadScene(NextLevelIndex(engine.ActiveSceneIndex(), engine.SceneCount()));
}

void LiveManager::VibrateAndPop() {
  // Either manager may be absent; the other still does its part.
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->VibrateChoices();
}

void LiveManager::Bind(Registry& registry) {
  // Scene data and the patches of a live level use these names, such as
  // "LiveManager.OpenGirlSing", so a rename has to be made there too.
  registry.Add<LiveManager>("LiveManager")
      .Field("redBar", &LiveManager::redBar)
      .Field("redText", &LiveManager::redText)
      .Field("blueText", &LiveManager::blueText)
      .Field("girlIdle", &LiveManager::girlIdle)
      .Field("girlSing", &LiveManager::girlSing)
      .Field("girlEat", &LiveManager::girlEat)
      .Field("girlMakeup", &LiveManager::girlMakeup)
      .Field("girlMaid", &LiveManager::girlMaid)
      .Field("girlDance", &LiveManager::girlDance)
      .Field("button1", &LiveManager::button1)
      .Field("button2", &LiveManager::button2)
      .Field("button3", &LiveManager::button3)
      .Field("button4", &LiveManager::button4)
      .Field("button5", &LiveManager::button5)
      .Field("canvasAnim", &LiveManager::canvasAnim)
      .Field("manAnim", &LiveManager::manAnim)
      .Field("winGirl", &LiveManager::winGirl)
      .Field("winMan", &LiveManager::winMan)
      .Field("loseGirl", &LiveManager::loseGirl)
      .Field("loseMan", &LiveManager::loseMan)
      .Field("confetti", &LiveManager::confetti)
      .Field("levelConfetti1", &LiveManager::levelConfetti1)
      .Field("levelConfetti2", &LiveManager::levelConfetti2)
      .Field("levelConfettiSad1", &LiveManager::levelConfettiSad1)
      .Field("levelConfettiSad2", &LiveManager::levelConfettiSad2)
      .Field("areaFalse", &LiveManager::areaFalse)
      .Field("areaTrue", &LiveManager::areaTrue)
      .Field("mexicanGuy", &LiveManager::mexicanGuy)
      .Op("CorrectAnswer", &LiveManager::CorrectAnswer)
      .Op("FalseAnswer", &LiveManager::FalseAnswer)
      .Op("OpenGirlSing", &LiveManager::OpenGirlSing)
      .Op("OpenMakeup", &LiveManager::OpenMakeup)
      .Op("GirlMaid", &LiveManager::GirlMaid)
      .Op("OpenEat", &LiveManager::OpenEat)
      .Op("WatchVideo", &LiveManager::WatchVideo)
      .Op("RewardButton", &LiveManager::RewardButton)
      .Op("WinOrLose", &LiveManager::WinOrLose)
      .Op("ShutPanel", &LiveManager::ShutPanel)
      .Op("VibrateAndPop", &LiveManager::VibrateAndPop);
}

}  // namespace fenomen
