/*
 * Tests tweens by running a real Engine frame by frame and reading the values they write. A test
 * starts tweens through the chained setters, moves time on with Run or Frame, and compares
 * positions that can be worked out by hand. No real time passes, so the results do not depend on
 * the speed of the machine. Later tests turn to lifetime: tweens killed, targets destroyed, and
 * callbacks that add or remove tweens during the update.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tweeny/easing.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Tweens.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Frames of 1/8 s are exact in binary, so positions at known times are exact.
constexpr double kStep = 0.125;

// Gives each test a fresh engine with one object, box_, to animate.
class TweensTest : public ::testing::Test {
 protected:
  TweensTest() {
    // The core types go into the registry before the engine is built on it and objects are
    // created.
    RegisterCoreTypes(registry_);
    engine_ = std::make_unique<Engine>(registry_, EngineConfig{dir_.Path(), dir_.Path(), 3, false});
    box_ = engine_->CreateObject("Box");
  }

  Tweens& tweens() { return engine_->GetTweens(); }
  void Run(double seconds) {
    // Runs whole frames, rounding up: 0.5 s is 4 frames, and 0.3 s would be 3 frames, or 0.375 s.
    // The small margin keeps a rounding error in seconds from adding a frame.
    for (double t = 0; t < seconds - 1e-9; t += kStep)
      engine_->Frame(kStep);
  }

  // Members are destroyed in reverse order, so the engine goes before the registry and the
  // directory it was given.
  test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<Engine> engine_;
  // Not owned here, and dangling once a test destroys the box.
  ViewObject* box_ = nullptr;
};

// --- eases and targets ----------------------------------------------------------

struct EaseCase {
  Ease ease;
  float expectedAtHalf;  // 0 -> 100 over 1 s, read at 0.5 s
};

class TweensEaseTest : public TweensTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweensEaseTest, FollowsTheCurveAndEndsExactlyOnTheTarget) {
  const EaseCase c = GetParam();
  bool done = false;
  tweens().MoveLocalX(*box_, 100, 1).SetEase(c.ease).OnComplete([&] { done = true; });
  Run(0.5);
  EXPECT_NEAR(box_->localPosition.x, c.expectedAtHalf, 1e-3);
  EXPECT_FALSE(done);
  Run(0.5);
  EXPECT_EQ(box_->localPosition.x, 100.0f);  // exact, even for curves that stop short
  EXPECT_TRUE(done);
  // A finished tween leaves the count in the same frame that completes it.
  EXPECT_EQ(tweens().Count(), 0);
  EXPECT_FALSE(tweens().Busy());
}

// The polynomial values are worked out by hand: InQuad is 100 * 0.5 * 0.5 = 25, OutQuad its mirror
// 75. The last three come from tweeny itself, so they check that the right curve is chosen, not
// its formula. The names become test names, so EaseName must give distinct letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Curves, TweensEaseTest,
    ::testing::Values(EaseCase{Ease::Linear, 50}, EaseCase{Ease::InQuad, 25},
                      EaseCase{Ease::OutQuad, 75}, EaseCase{Ease::InOutQuad, 50},
                      EaseCase{Ease::InCubic, 12.5f}, EaseCase{Ease::OutCubic, 87.5f},
                      EaseCase{Ease::OutBack, tweeny::easing::backOut.run(0.5f, 0.f, 100.f)},
                      EaseCase{Ease::OutBounce, tweeny::easing::bounceOut.run(0.5f, 0.f, 100.f)},
                      EaseCase{Ease::InExpo, tweeny::easing::exponentialIn.run(0.5f, 0.f, 100.f)}),
    [](const auto& info) { return std::string(EaseName(info.param.ease)); });

TEST_F(TweensTest, DefaultEaseIsOutQuad) {
  tweens().MoveLocalY(*box_, 100, 1);
  Run(0.5);
  EXPECT_FLOAT_EQ(box_->localPosition.y, 75);
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweensTest, EachTargetReachesItsEndValue) {
  ViewObject* parent = engine_->CreateObject("Parent");
  parent->localPosition = {100, 40};
  ViewObject* child = parent->CreateChild("Child");
  child->localPosition = {5, 6};
  box_->localPosition = {7, 8};

  tweens().MoveLocal(*box_, {10, 20}, 0.5f);
  tweens().Scale(*box_, 2, 0.5f);
  tweens().Rotate(*box_, 90, 0.5f);
  // Move takes a world position. With the parent at (100, 40), world (300, 50) is local (200, 10).
  tweens().Move(*child, {300, 50}, 0.5f);
  ViewObject* other = parent->CreateChild("Other");
  other->localPosition = {1, 2};
  tweens().MoveX(*other, 0, 0.5f);  // world x only
  // Twice the length of the tweens, so the end values must also hold after they finish.
  Run(1);

  EXPECT_EQ(box_->localPosition, (Vec2{10, 20}));
  EXPECT_EQ(box_->localScale, (Vec2{2, 2}));
  EXPECT_EQ(box_->localRotation, 90);
  EXPECT_EQ(child->localPosition, (Vec2{200, 10}));
  EXPECT_EQ(other->localPosition, (Vec2{-100, 2}));
}

TEST_F(TweensTest, ColourFloatAndValueTweensGoThroughTheirSetters) {
  Image* image = box_->Add<Image>();
  image->color = {1, 1, 1, 0};
  // Starts at a value the tween cannot produce, so a setter that is never called would show.
  int counter = -1;
  // The first argument ties the tween to the image, while the getter and setter do the reading and
  // writing. Value further down has no target and takes its start value directly.
  tweens()
      .ToColor(
          image, [image] { return image->color; }, [image](const Color& c) { image->color = c; },
          Color{0, 0.5f, 1, 1}, 1)
      .SetEase(Ease::Linear);
  tweens()
      .To(
          image, [image] { return image->fillAmount; }, [image](float f) { image->SetFill(f); }, 0,
          1)
      .SetEase(Ease::Linear);
  // Rounded before the cast, because a value just under 5 would otherwise be cut to 4.
  tweens()
      .Value(0, 10, 1, [&](float v) { counter = static_cast<int>(std::lround(v)); })
      .SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_THAT((std::vector<float>{image->color.r, image->color.g, image->color.b, image->color.a}),
              Pointwise(FloatNear(1e-5f), std::vector<float>{0.5f, 0.75f, 1, 0.5f}));
  EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
  EXPECT_EQ(counter, 5);
  Run(0.5);
  EXPECT_EQ(image->color, (Color{0, 0.5f, 1, 1}));
  EXPECT_EQ(counter, 10);
}

TEST_F(TweensTest, StartValueIsReadWhenTheDelayEnds) {
  tweens().MoveLocalX(*box_, 100, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Run(0.25);
  EXPECT_EQ(box_->localPosition.x, 0);  // still waiting
  // Changed during the delay, so the tween must start from 40: halfway to 100 is 70. A start value
  // read at creation would give 50.
  box_->localPosition.x = 40;
  Run(0.75);  // 0.5 s into the tween
  EXPECT_FLOAT_EQ(box_->localPosition.x, 70);
}

// --- loops ----------------------------------------------------------------------

TEST_F(TweensTest, EndlessYoyoGoesBackAndForthAndNeverCompletes) {
  int completions = 0;
  TweenHandle h = tweens()
                      .MoveLocalX(*box_, 100, 1)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnComplete([&] { ++completions; });
  for (int frame = 1; frame <= 80; ++frame) {
    engine_->Frame(kStep);
    // 80 frames make 10 s, five full trips there and back. At 1.5 s the formula gives 100 * (1 -
    // 0.5) = 50 on the way down, and at 2 s it gives 0.
    const double t = frame * kStep;
    // A triangle wave: up in the even seconds, down in the odd ones.
    const double expected = 100 * (1 - std::abs(std::fmod(t, 2.0) - 1));
    ASSERT_NEAR(box_->localPosition.x, expected, 1e-3) << "at " << t << " s";
  }
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(tweens().Busy());
}

TEST_F(TweensTest, RestartLoopsJumpBackAndCompleteOnceAfterTheLast) {
  std::vector<double> completedAt;
  // Three plays of 1 s, restarting by default. The callback notes the engine time, so the test
  // sees both when it ran and how often.
  tweens().MoveLocalX(*box_, 100, 1).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] {
    completedAt.push_back(engine_->GetTime().time);
  });
  Run(1.25);
  EXPECT_FLOAT_EQ(box_->localPosition.x, 25);  // second play, from the start again
  Run(1.5);
  EXPECT_TRUE(completedAt.empty());
  Run(0.25);
  EXPECT_EQ(box_->localPosition.x, 100);
  // Extra time after the end, to show that the callback does not run again.
  Run(2);
  EXPECT_THAT(completedAt, ElementsAre(3.0));
}

TEST_F(TweensTest, LoopsShorterThanAFrameStillCountEveryPlay) {
  int completions = 0;
  // Yoyo with an even count ends back at the start.
  tweens().MoveLocalX(*box_, 100, 0.05f).SetLoops(4, LoopType::Yoyo).OnComplete([&] {
    ++completions;
  });
  // This frame covers two and a half plays of 0.05 s. The time left over must carry into further
  // plays; counting one play per frame would need four frames instead of two.
  engine_->Frame(kStep);
  EXPECT_EQ(completions, 0);  // 0.125 s of 0.2 s
  engine_->Frame(kStep);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(box_->localPosition.x, 0);
}

// --- killing ----------------------------------------------------------------------

TEST_F(TweensTest, KilledTweenStopsWhereItIsWithoutCompleting) {
  int completions = 0;
  TweenHandle h =
      tweens().MoveLocalX(*box_, 100, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Run(0.5);
  // Halfway through, so x has to stay at 50 during the second that follows.
  tweens().Kill(h);
  EXPECT_FALSE(h.IsActive());
  Run(1);
  EXPECT_FLOAT_EQ(box_->localPosition.x, 50);
  EXPECT_EQ(completions, 0);
  h.Kill(true);  // already gone: nothing happens
  EXPECT_EQ(completions, 0);
}

TEST_F(TweensTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
  int completions = 0;
  TweenHandle running = tweens().MoveLocalX(*box_, 100, 1).OnComplete([&] { ++completions; });
  ViewObject* waiting = engine_->CreateObject("Waiting");
  waiting->localScale = {3, 3};
  TweenHandle delayed = tweens().Scale(*waiting, 5, 1).SetDelay(10).SetLoops(2, LoopType::Yoyo);
  Run(0.25);
  // Completing early writes the end value and runs the callback once, inside this call.
  tweens().Kill(running, true);
  EXPECT_EQ(box_->localPosition.x, 100);
  EXPECT_EQ(completions, 1);
  // Never started: it reads its start value and ends there (an even Yoyo).
  waiting->localScale = {4, 4};
  // The scale read now is 4, and two Yoyo plays lead back to it. A result of 3 would mean the
  // start was read at creation, and 5 that the loops were ignored.
  delayed.Kill(true);
  EXPECT_EQ(waiting->localScale, (Vec2{4, 4}));
  EXPECT_EQ(tweens().Count(), 0);
}

TEST_F(TweensTest, KillTweensOfAndKillAllEndOnlyWhatTheyName) {
  ViewObject* other = engine_->CreateObject("Other");
  int completions = 0;
  tweens().MoveLocalX(*box_, 100, 1).OnComplete([&] { ++completions; });
  tweens().Rotate(*box_, 90, 1).OnComplete([&] { ++completions; });
  TweenHandle kept = tweens().MoveLocalX(*other, 100, 1);
  // Returns how many tweens it ended: the move and the rotation of the box, not the move of the
  // other object.
  EXPECT_EQ(tweens().KillTweensOf(*box_), 2);
  EXPECT_EQ(tweens().Count(), 1);
  EXPECT_TRUE(kept.IsActive());
  tweens().KillAll();
  EXPECT_FALSE(kept.IsActive());
  EXPECT_FALSE(tweens().Busy());
  // No frame ran before the kills, so positions still at 0 and no callbacks show that nothing was
  // left to run.
  Run(1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(box_->localPosition.x, 0);
  EXPECT_EQ(other->localPosition.x, 0);
}

// --- targets that die, frozen time, callbacks -------------------------------------

TEST_F(TweensTest, TweenOnADestroyedTargetIsDroppedSilently) {
  Image* image = box_->Add<Image>();
  // Destroying the box takes its child along, so one call tests both a lost component and a lost
  // child object.
  ViewObject* child = box_->CreateChild("Child");
  int callbacks = 0;
  TweenHandle move = tweens().MoveLocalX(*child, 100, 1).OnComplete([&] { ++callbacks; });
  // The setter holds a raw pointer: it must never run once the image is gone.
  tweens()
      .ToColor(
          image, [image] { return image->color; },
          [image, &callbacks](const Color& c) {
            image->color = c;
            ++callbacks;
          },
          Color{0, 0, 0, 0}, 1)
      .OnComplete([&] { ++callbacks; });
  Run(0.25);
  // The counter holds setter calls and completions alike. Taken just before the destruction, it
  // shows any later call of either kind.
  const int setterCalls = callbacks;
  engine_->DestroyImmediate(*box_);
  Run(2);  // the memory is gone after the first of these frames
  EXPECT_EQ(callbacks, setterCalls);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(tweens().Count(), 0);
}

TEST_F(TweensTest, GameSpeedZeroFreezesTweensAndTheirDelays) {
  tweens().MoveLocalX(*box_, 100, 1).SetEase(Ease::Linear);
  tweens().MoveLocalY(*box_, 100, 1).SetEase(Ease::Linear).SetDelay(0.25f);
  Run(0.5);
  engine_->SetTimeScale(0);
  // Frames keep coming at scale 0, but none of their 3 s reaches the tweens. Afterwards both go on
  // from where they stood, 50 to 75 and 25 to 50.
  Run(3);
  EXPECT_FLOAT_EQ(box_->localPosition.x, 50);
  EXPECT_FLOAT_EQ(box_->localPosition.y, 25);
  engine_->SetTimeScale(1);
  Run(0.25);
  EXPECT_FLOAT_EQ(box_->localPosition.x, 75);
  EXPECT_FLOAT_EQ(box_->localPosition.y, 50);
}

TEST_F(TweensTest, CallbacksMayChainAndKillTweensWhileTheyRun) {
  ViewObject* other = engine_->CreateObject("Other");
  TweenHandle victim = tweens().MoveLocalX(*other, 100, 10);
  TweenHandle first;
  TweenHandle back;
  TweenHandle up;
  // The callback captures the handles by reference, so they are declared beforehand and must live
  // as long as it can run. first is assigned by then, because the callback runs in a later frame.
  first = tweens().MoveLocalX(*box_, 100, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
    first.Kill(true);  // its own handle is already finished
    back = tweens().MoveLocalX(*box_, 0, 1).SetEase(Ease::Linear);
    up = tweens().MoveLocalY(*box_, 100, 1).SetEase(Ease::Linear);
    victim.Kill();
  });
  Run(0.25);
  // The chained tweens wait for the next frame.
  EXPECT_EQ(box_->localPosition, (Vec2{100, 0}));
  EXPECT_FALSE(victim.IsActive());
  ASSERT_TRUE(back.IsActive());
  ASSERT_TRUE(up.IsActive());
  Run(0.5);
  // Half of the chained second: x is on its way from 100 to 0 and y from 0 to 100.
  EXPECT_EQ(box_->localPosition, (Vec2{50, 50}));
  // Only back and up remain; first has completed and victim was killed.
  EXPECT_EQ(tweens().Count(), 2);
}

TEST_F(TweensTest, SetterThatKillsItsOwnTweenIsSafe) {
  TweenHandle h;
  std::vector<float> seen;
  // The setter captures its own copy of this pointer, so reading big inside it depends on the
  // closure still being alive.
  auto big = std::make_shared<std::vector<int>>(1000, 7);  // captured state worth freeing
  // Killing the tween must not destroy the closure that is still running, and the 300 new tweens
  // may make the storage grow and move. The size minus 1000 is 0, so seen gets v unchanged.
  h = tweens().Value(0, 1, 1, [&, big](float v) {
    h.Kill();
    for (int i = 0; i < 300; ++i)
      tweens().Value(0, 1, 1, [](float) {});  // moves the slots
    // The closure's own state must still be there after all that.
    seen.push_back(v + static_cast<float>(big->size() - 1000));
  });
  Run(0.5);
  // Four frames ran, but the kill in the first call allows no second one. The 300 added tweens
  // last 1 s and are still active.
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(tweens().Count(), 300);
}

}  // namespace
}  // namespace fenomen
