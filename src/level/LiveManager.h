#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Animator;
class Registry;
class Text;
class ViewObject;

// A live-stream level: her votes (the red bar) against her rival's (blue),
// two questions, a rewarded push of votes, then the winner and the next
// scene. Each answer and the push move the bar in their own routine, so
// several may move it at once. Each question takes one answer, and the push
// one reward, however fast the buttons are tapped.
class LiveManager : public Behaviour {
 public:
  static void Bind(Registry& registry);

  // The live level on stage; the reward of placement 13 reaches it here.
  static inline Ref<LiveManager> instance;

  static constexpr int kStartRed = 30;
  static constexpr int kStartBlue = 25;
  static constexpr int kStartBar = 500;
  static constexpr float kBarHeight = 105;
  static constexpr int kAnswerGain = 150;
  static constexpr int kRewardGain = 500;
  static constexpr int kRewardPlacement = 13;

  int redNumber = kStartRed;
  int blueNumber = kStartBlue;
  int barSize = kStartBar;
  int correctNumber = 0;

  // The red bar; its child 0 holds the red effect (child 0) and the blue one
  // (child 1).
  Ref<ViewObject> redBar;
  Ref<Text> redText;
  Ref<Text> blueText;
  Ref<ViewObject> girlIdle, girlSing, girlEat, girlMakeup, girlMaid, girlDance;
  // The first question's answers (1, 2), the second's (3, 4) and the push (5).
  Ref<ViewObject> button1, button2, button3, button4, button5;
  Ref<Animator> canvasAnim;
  Ref<Animator> manAnim;
  Ref<ViewObject> winGirl, winMan, loseGirl, loseMan, confetti;
  Ref<ViewObject> levelConfetti1, levelConfetti2, levelConfettiSad1, levelConfettiSad2;
  Ref<ViewObject> areaFalse, areaTrue;
  Ref<ViewObject> mexicanGuy;  // enters with the push; carries an Animator

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void CorrectAnswer();
  void FalseAnswer();
  // The first question: right, wrong.
  void OpenGirlSing();
  void OpenMakeup();
  // The second question: right, wrong.
  void GirlMaid();
  void OpenEat();
  // The push: asks for the rewarded video of placement `number`; its reward
  // is RewardButton.
  void WatchVideo(int number);
  void RewardButton();
  void WinOrLose();
  void ShutPanel();
  void VibrateAndPop();

  // Whether the stream's result is decided (both answers or the push given).
  bool Decided() const { return secondDone_; }

 private:
  Routine RedGain();
  Routine BlueGain();
  Routine RewardGain();
  Routine SecondQuestion();
  Routine Result();

  void ResizeBar();
  void ShowCounts();
  void PlayEffect(int child, const char* state);
  // The first or second question takes its answer; false when it has one.
  bool TakeFirst();
  bool TakeSecond();

  float barLeft_ = 0;  // the red bar grows from its left edge
  bool firstDone_ = false;
  bool secondDone_ = false;  // the second answer or the push
  bool resultStarted_ = false;
};

}  // namespace fenomen
