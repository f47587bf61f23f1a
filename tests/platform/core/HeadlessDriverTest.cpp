/*
 * Drives the engine through HeadlessDriver as a script would: start a scene, click and type by
 * path, step virtual time and read the results. Scenes come from the fixtures folder while saved
 * data goes to a temporary one. The main test arms a Conductor by a click, and its Update then
 * sets off one piece of work for each later phase, so the shared journal shows the phase order of
 * a single frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Animator.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/FixedClock.h"
#include "platform/core/FrameDrawer.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/InputField.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Tweens.h"
#include "support/Recorder.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using test::Recorder;

// Once armed by its button, does one thing in every phase of the next frame
// and notes each as it happens.
class Conductor : public Behaviour {
 public:
  Ref<ViewObject> other;
  bool armed = false;
  int counted = 0;

  // Leaves a mark in the store, by which a test can tell through the driver that Start has run.
  void Start() override { Store().SetInt("ConductorStarted", 1); }
  void Arm() {
    armed = true;
    // The routine runs up to its first wait now, during the click, and resumes in the next frame
    // after the updates.
    StartRoutine(AfterAFrame());
  }
  void Count() { ++counted; }
  void FixedUpdate() override {
    if (armed) Note("fixed");
  }
  // Disarming first makes this happen once for each click. FixedUpdate comes earlier in the frame
  // and so still sees the flag set.
  void Update() override {
    if (!armed) return;
    armed = false;
    Note("update");
    // The method is found by its registered name. Even with a delay of 0 it isn't called on the
    // spot but later in the frame, after the routines.
    Invoke("Tick", 0);
    // One millisecond is less than a frame, so the tween completes in the frame that started it.
    GetEngine().GetTweens().Value(0, 1, 0.001f, [](float) {}).OnComplete([] {
      Recorder::journal.push_back("C:tween");
    });
    GetObject().Get<Animator>()->Play("Ping");
    // This and the scene load below are only requests here. Both are carried out after drawing,
    // the destruction first.
    GetEngine().Destroy(*other);
    GetEngine().LoadScene("Next");
  }
  void Tick() { Note("invoke"); }
  void Anim() { Note("anim"); }
  Routine AfterAFrame() {
    co_await NextFrame();
    Note("routine");
  }
  static void Note(const std::string& what) { Recorder::journal.push_back("C:" + what); }
};

class NoteDrawer : public FrameDrawer {
 public:
  void Draw(Engine&) override { Recorder::journal.push_back("draw"); }
};

class HeadlessDriverTest : public ::testing::Test {
 protected:
  HeadlessDriverTest() {
    RegisterCoreTypes(registry_);
    Recorder::Register(registry_);
    // Registered names are what scene data and Invoke go by; a method left out here could not be
    // reached from either.
    registry_.Add<Conductor>("Conductor")
        .Field("other", &Conductor::other)
        .Op("Arm", &Conductor::Arm)
        .Op("Count", &Conductor::Count)
        .Op("Tick", &Conductor::Tick)
        .Op("Anim", &Conductor::Anim);
    HeadlessOptions options;
    options.assetsDir = std::filesystem::path(FENOMEN_FIXTURES_DIR) / "headless";
    options.dataDir = dir_.Path();
    options.frameSeconds = Time::kFixedStep;  // one fixed step per frame
    driver_ = std::make_unique<HeadlessDriver>(registry_, options);
    Recorder::journal.clear();
    Recorder::noteLifecycle = true;
  }

  // Works only while the first scene is loaded, because the Conductor goes away with it.
  Conductor& TheConductor() { return *driver_->Find("/Conductor")->Get<Conductor>(); }

  test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<HeadlessDriver> driver_;
};

TEST_F(HeadlessDriverTest, EveryPhaseOfAFrameRunsInItsOrder) {
  ASSERT_TRUE(driver_->Start(0));
  NoteDrawer drawer;
  // The engine keeps a plain pointer to this local object, so it is taken out again below, before
  // the drawer goes out of scope.
  driver_->GetEngine().SetDrawer(&drawer);
  // Lets the scene settle, so that Start calls don't fall into the frame being measured.
  driver_->StepFrames(2);
  ASSERT_TRUE(driver_->Click("/Canvas/Go").Clicked());
  Recorder::journal.clear();
  driver_->StepFrames(1);
  driver_->GetEngine().SetDrawer(nullptr);

  const std::vector<std::string> expected = {"C:fixed",  "C:update",        "C:routine",
                                             "C:invoke", "C:tween",         "C:anim",
                                             "draw",     "Other:OnDestroy", "New:Awake"};
  std::vector<std::string> seen;
  // Other objects write to the journal too. Keeping just the expected entries, in the order they
  // came, still catches a wrong order, a missing phase or one that ran twice.
  for (const auto& entry : Recorder::journal) {
    if (std::find(expected.begin(), expected.end(), entry) != expected.end()) seen.push_back(entry);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(driver_->GetEngine().ActiveSceneName(), "Next");
  EXPECT_NE(driver_->Find("/Arrived"), nullptr);
  EXPECT_EQ(driver_->Find("/Conductor"), nullptr);
}

TEST_F(HeadlessDriverTest, TestClicksGoThroughTheSameDispatchAsAPlayer) {
  ASSERT_TRUE(driver_->Start(0));
  driver_->StepFrames(1);
  struct Case {
    const char* path;
    ClickOutcome outcome;
  };
  // "/Canvas" exists but has no button, which is told apart from a path that leads nowhere.
  const Case cases[] = {
      {"/Canvas/Hidden", ClickOutcome::Inactive},
      {"/Canvas/Grey", ClickOutcome::NotInteractable},
      {"/Canvas/Nowhere", ClickOutcome::NotFound},
      {"/Canvas", ClickOutcome::NoButton},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(driver_->Click(c.path).outcome, c.outcome) << c.path;
  }
  EXPECT_EQ(TheConductor().counted, 0);
  driver_->Find("/Canvas/Hidden")->SetActive(true);
  EXPECT_TRUE(driver_->Click("/Canvas/Hidden").Clicked());
  // Hidden is wired to Count, so the same path that was refused above now reaches the Conductor,
  // exactly once.
  EXPECT_EQ(TheConductor().counted, 1);
}

TEST_F(HeadlessDriverTest, TypesIntoFieldsAndReadsStoreLogAndClock) {
  ASSERT_TRUE(driver_->Start(0));
  const std::int64_t before = driver_->Clock().UnixSeconds();
  driver_->StepSeconds(2.0);
  EXPECT_NEAR(driver_->VirtualSeconds(), 2.0, 1e-6);
  EXPECT_NEAR(driver_->GetEngine().GetTime().time, 2.0, 1e-6);
  // Two stepped seconds move the clock by two, however little real time the test takes.
  EXPECT_EQ(driver_->Clock().UnixSeconds() - before, 2) << "the local clock follows virtual time";
  EXPECT_EQ(driver_->Store().GetInt("ConductorStarted"), 1);

  EXPECT_TRUE(driver_->Type("/Canvas/Name", "Çiğdem"));
  // The field holds four characters, not four bytes: "Çiğd" takes six bytes in UTF-8. Typing past
  // the limit still counts as typed.
  EXPECT_EQ(driver_->Find("/Canvas/Name")->Get<InputField>()->text, "Çiğd");
  EXPECT_FALSE(driver_->Type("/Canvas/Go", "x")) << "not a field";

  // The failure shows up when the frame carries out the load. The running scene stays, and the log
  // names the file.
  driver_->GetEngine().LoadScene("Broken");
  driver_->StepFrames(1);
  EXPECT_EQ(driver_->GetEngine().ActiveSceneName(), "Title");
  EXPECT_TRUE(driver_->LogContains("scenes/broken.json"));
}

TEST_F(HeadlessDriverTest, AMissingSceneListIsReportedNotThrown) {
  HeadlessOptions options;
  options.assetsDir = dir_.Path() / "nothing-here";
  options.dataDir = dir_.Path();
  HeadlessDriver lost(registry_, options);
  // The log has to work even when nothing could be started, as it is the only place that tells
  // which file was missing.
  EXPECT_FALSE(lost.Start(0));
  EXPECT_TRUE(lost.LogContains("scenes.json"));
}

}  // namespace
}  // namespace fenomen
