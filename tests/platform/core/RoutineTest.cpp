/*
 * Drives routines (coroutines owned by a component) and delayed calls by stepping the engine one
 * frame at a time. StartRoutine runs a routine to its first wait, and later frames resume it when
 * that wait is over. The Walker records its progress in steps and ticks, while Guard::alive shows
 * whether a routine's locals still exist. The tests then end routines in different ways:
 * finishing, stopping, deactivating or destroying the owner.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/CoreTypes.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/RoutineRunner.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using ::testing::ElementsAre;

constexpr double kFrame = 1.0 / 60.0;

// Counts how many of its kind are alive, so a test can see a routine's
// locals being destroyed with it.
struct Guard {
  // Shared by all tests in the process, so the fixture sets it back to zero.
  static inline int alive = 0;
  Guard() { ++alive; }
  ~Guard() { --alive; }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
};

class Walker : public Behaviour {
 public:
  std::vector<std::string> steps;
  int ticks = 0;

  // The guard lives in the coroutine's frame, so it is destroyed whether the routine finishes or
  // is dropped at its wait.
  Routine WaitSeconds(double s) {
    Guard guard;
    steps.push_back("begin");
    co_await Seconds(s);
    steps.push_back("after");
  }
  // The tick comes before the wait: with n = 3, one tick at the start, the third on the second
  // frame, and the loop ends on the third.
  Routine EveryFrame(int n) {
    for (int i = 0; i < n; ++i) {
      ++ticks;
      co_await NextFrame();
    }
    steps.push_back("frames done");
  }
  Routine EveryFixedStep(int n) {
    for (int i = 0; i < n; ++i) {
      ++ticks;
      co_await NextFixedStep();
    }
    steps.push_back("steps done");
  }
  Routine Inner() {
    steps.push_back("inner begin");
    co_await Seconds(0.5);
    steps.push_back("inner end");
  }
  Routine Outer() {
    steps.push_back("outer begin");
    co_await Inner();
    steps.push_back("outer end");
  }
  // Destroys its owner while it is itself running. The wait that follows hands control back, and
  // the routine must not be resumed from there.
  Routine DestroySelfAfter(double s) {
    Guard guard;
    co_await Seconds(s);
    steps.push_back("destroying");
    GetEngine().DestroyImmediate(GetObject());
    co_await NextFrame();
    steps.push_back("must not run");
  }
  void Called() { steps.push_back("called"); }
};

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() {
    RegisterCoreTypes(registry_);
    registry_.Add<Walker>("Walker").Op("Called", &Walker::Called);
    engine_ = std::make_unique<Engine>(registry_, EngineConfig{dir_.Path(), dir_.Path(), 1});
    object_ = engine_->CreateObject("Walker");
    walker_ = object_->Add<Walker>();
    Guard::alive = 0;
  }
  // The 1e-9 slack keeps rounding in the summed t from adding a frame: 0.1 s gives six frames, not
  // seven.
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame)
      engine_->Frame(kFrame);
  }

  test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<Engine> engine_;
  ViewObject* object_ = nullptr;
  Walker* walker_ = nullptr;
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenWaitsScaledSeconds) {
  walker_->StartRoutine(walker_->WaitSeconds(1.0));
  EXPECT_THAT(walker_->steps, ElementsAre("begin"));
  // 57 frames make 0.95 s, short of the wait; the next six bring the total to 1.05 s.
  Run(0.95);
  EXPECT_THAT(walker_->steps, ElementsAre("begin"));
  Run(0.1);
  EXPECT_THAT(walker_->steps, ElementsAre("begin", "after"));
  EXPECT_EQ(Guard::alive, 0);
  EXPECT_EQ(engine_->Routines().Count(), 0u);
}

TEST_F(RoutineTest, FrameAndFixedStepWaits) {
  walker_->StartRoutine(walker_->EveryFrame(3));
  EXPECT_EQ(walker_->ticks, 1);
  engine_->Frame(kFrame);
  engine_->Frame(kFrame);
  EXPECT_EQ(walker_->ticks, 3);
  engine_->Frame(kFrame);
  EXPECT_THAT(walker_->steps, ElementsAre("frames done"));

  walker_->ticks = 0;
  walker_->StartRoutine(walker_->EveryFixedStep(5));
  // 0.1 s of frames holds exactly five fixed steps of 0.02 s.
  Run(0.1);
  // One tick at the start and one on each of the first four steps; the fifth step ends the loop.
  EXPECT_EQ(walker_->ticks, 5);
  EXPECT_THAT(walker_->steps, ElementsAre("frames done", "steps done"));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItToTheEnd) {
  walker_->StartRoutine(walker_->Outer());
  Run(0.6);
  EXPECT_THAT(walker_->steps, ElementsAre("outer begin", "inner begin", "inner end", "outer end"));
}

TEST_F(RoutineTest, EndsMidWaitWhenTheOwnerIsDestroyed) {
  walker_->StartRoutine(walker_->WaitSeconds(1.0));
  EXPECT_EQ(Guard::alive, 1);
  engine_->Destroy(*object_);
  engine_->Frame(kFrame);
  EXPECT_EQ(Guard::alive, 0) << "the routine's locals go with it";
  EXPECT_EQ(engine_->Routines().Count(), 0u);
  Run(1.5);  // nothing left to resume; ASan would see a touch of the dead walker
}

TEST_F(RoutineTest, EndsMidWaitWhenTheOwnerIsDeactivatedAndDoesNotComeBack) {
  walker_->StartRoutine(walker_->WaitSeconds(0.5));
  Run(0.2);
  object_->SetActive(false);
  // No frame runs in between: deactivation drops the routine at once.
  EXPECT_EQ(Guard::alive, 0);
  object_->SetActive(true);
  Run(1.0);
  EXPECT_THAT(walker_->steps, ElementsAre("begin"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothing) {
  object_->SetActive(false);
  // Creating the routine runs none of its body, so a refused start leaves no step and no guard
  // behind.
  EXPECT_FALSE(walker_->StartRoutine(walker_->WaitSeconds(0.1)));
  EXPECT_TRUE(walker_->steps.empty());
  EXPECT_EQ(Guard::alive, 0);
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObject) {
  walker_->StartRoutine(walker_->DestroySelfAfter(0.1));
  Run(0.5);
  EXPECT_EQ(Guard::alive, 0);
  EXPECT_EQ(engine_->Routines().Count(), 0u);
  EXPECT_EQ(engine_->SceneRoots().size(), 0u);
}

TEST_F(RoutineTest, StopOneOrAll) {
  RoutineHandle a = walker_->StartRoutine(walker_->WaitSeconds(0.2));
  walker_->StartRoutine(walker_->EveryFrame(100));
  walker_->StopRoutine(a);
  EXPECT_EQ(engine_->Routines().CountFor(*walker_), 1u);
  walker_->StopAllRoutines();
  EXPECT_EQ(engine_->Routines().CountFor(*walker_), 0u);
  Run(0.5);
  EXPECT_THAT(walker_->steps, ElementsAre("begin"));
}

TEST_F(RoutineTest, GameSpeedZeroFreezesTimeWaitsFixedStepsAndDelayedCalls) {
  walker_->StartRoutine(walker_->WaitSeconds(0.5));
  walker_->StartRoutine(walker_->EveryFixedStep(1000));
  walker_->Invoke("Called", 0.3);
  const int ticksBefore = walker_->ticks;
  engine_->SetTimeScale(0);
  Run(3.0);
  EXPECT_THAT(walker_->steps, ElementsAre("begin"));
  EXPECT_EQ(walker_->ticks, ticksBefore);
  EXPECT_DOUBLE_EQ(engine_->GetTime().time, 0.0);
  // 180 frames of 1/60 s still add up in unscaled time.
  EXPECT_GT(engine_->GetTime().unscaledTime, 2.9);
  engine_->SetTimeScale(1);
  // The call is due at 0.3 s and the wait at 0.5 s, hence the order. 0.6 s holds about 30 fixed
  // steps, well above the 20 asked for.
  Run(0.6);
  EXPECT_THAT(walker_->steps, ElementsAre("begin", "called", "after"));
  EXPECT_GT(walker_->ticks, ticksBefore + 20);
}

TEST_F(RoutineTest, DelayedCallsSurviveDeactivationEndOnDestroyAndRepeat) {
  // Unlike a routine, a delayed call still fires while its object is inactive.
  walker_->Invoke("Called", 0.25);
  object_->SetActive(false);
  Run(0.3);
  EXPECT_THAT(walker_->steps, ElementsAre("called"));

  object_->SetActive(true);
  walker_->InvokeRepeating("Called", 0.1, 0.1);
  Run(0.35);
  // One call from before plus those at 0.1, 0.2 and 0.3 s.
  EXPECT_EQ(walker_->steps.size(), 4u);
  EXPECT_TRUE(walker_->IsInvoking("Called"));
  walker_->CancelInvoke("Called");
  EXPECT_FALSE(walker_->IsInvoking("Called"));

  walker_->Invoke("Called", 0.1);
  engine_->Destroy(*object_);
  Run(0.3);
  EXPECT_EQ(engine_->Invokes().Count(), 0u);
}

TEST_F(RoutineTest, DelayedCallOfAnUnknownOperationIsLoggedAndDropped) {
  walker_->Invoke("Nope", 0.1);
  // The name is looked up when Invoke is called, so the log entry is there before any frame runs.
  EXPECT_TRUE(engine_->GetLog().Contains("no operation \"Nope\""));
  Run(0.2);
  EXPECT_TRUE(walker_->steps.empty());
}

}  // namespace
}  // namespace fenomen
