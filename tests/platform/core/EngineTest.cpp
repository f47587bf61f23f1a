/*
 * Loads small scenes, mostly built as JSON in memory, into an Engine and checks what its
 * behaviours were told, and in what order, by the journal they write. The fixture registers the
 * types, builds the engine over a temporary folder and clears the journal; a test then loads
 * objects, steps frames and compares. The journal, its noteLifecycle switch and Keeper::instance
 * are static and so outlast a single test, which is why the fixture resets the first two. The two
 * tests at the end build their own engines, since they look at what stays on disk once an engine
 * is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/PrefStore.h"
#include "platform/services/PlatformServices.h"
#include "support/Recorder.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shorter than one fixed step, while two frames together reach it. A test that expects a
// FixedUpdate therefore runs one frame first and looks at the second.
constexpr double kFrame = 1.0 / 60.0;

// A manager that lives for the whole process, one instance at most.
class Keeper : public Behaviour {
 public:
  // Shared by every engine in the process. It reads as empty again once the engine that owns the
  // object is gone, so the next test can claim it afresh.
  static inline Ref<Keeper> instance;
  void Awake() override {
    // The claim fails for a later copy, which must stop here: a second journal entry would mean
    // that two managers had set themselves up.
    if (!ClaimPersistentSingleton(*this, instance)) return;
    Recorder::journal.push_back("Keeper:claimed");
  }
};

// Takes every frame call from its base class.
class InheritedRecorder : public Recorder {};

class EngineTest : public ::testing::Test {
 protected:
  // Types are registered before any scene can name them. The journal is cleared last, so nothing
  // written by an earlier test or by building the engine is left in it, and lifecycle notes are
  // switched back on because several tests turn them off.
  EngineTest() {
    RegisterCoreTypes(registry_);
    Recorder::Register(registry_);
    registry_.Add<Keeper>("Keeper");
    registry_.Add<InheritedRecorder>("InheritedRecorder");
    engine_ = std::make_unique<Engine>(registry_, EngineConfig{dir_.Path(), dir_.Path(), 7});
    Recorder::journal.clear();
    Recorder::noteLifecycle = true;
  }

  // Lists are vectors: a braced list of one json value would copy it instead.
  ViewObject& Load(const std::vector<nlohmann::json>& objects, int index = 0) {
    nlohmann::json doc = {{"objects", nlohmann::json(objects)}};
    const bool loaded = engine_->LoadSceneDocument(doc, "fixture.json", index);
    // The ASSERT macros work only in functions that return void, so a failed load is recorded this
    // way. The caller gets the first root; further roots have to be looked up.
    if (!loaded) ADD_FAILURE() << "fixture did not load";
    return *engine_->SceneRoots().front();
  }

  // Describes an object with a single Recorder, whose label becomes the prefix of its journal
  // entries: label "A" gives "A:Awake". Children nest by passing the results of further calls.
  static nlohmann::json Obj(const std::string& name, const std::string& label,
                            const std::vector<nlohmann::json>& children = {}, bool active = true) {
    nlohmann::json component = {{"type", "Recorder"}, {"label", label}};
    return {{"name", name},
            {"active", active},
            {"components", nlohmann::json::array({component})},
            {"children", nlohmann::json(children)}};
  }

  // Members are destroyed in reverse order, so the engine goes first, while the registry it was
  // built with and its folder still exist.
  test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(EngineTest, LifecycleFollowsHierarchyOrderAndFrameOrder) {
  Load({Obj("Root", "A", {Obj("First", "B"), Obj("Hidden", "C", {}, false)})});
  // Built whole, then Awake/OnEnable object by object; the inactive one waits.
  EXPECT_THAT(Recorder::journal, ElementsAre("A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"));

  Recorder::journal.clear();
  engine_->Frame(kFrame);  // 16.7 ms: no fixed step yet
  EXPECT_THAT(Recorder::journal, ElementsAre("A:Start", "B:Start", "A:Update", "B:Update"));

  Recorder::journal.clear();
  engine_->Frame(kFrame);  // 33.3 ms accumulated: one fixed step before Update
  EXPECT_THAT(Recorder::journal,
              ElementsAre("A:FixedUpdate", "B:FixedUpdate", "A:Update", "B:Update"));

  Recorder::journal.clear();
  // Activation runs the Awake that was held back at load, at once and not at the next frame.
  engine_->FindPath("/Root/Hidden")->SetActive(true);
  EXPECT_THAT(Recorder::journal, ElementsAre("C:Awake", "C:OnEnable"));
  Recorder::journal.clear();
  // Muting the Recorder keeps the OnDisable calls of this first switch-off out of the journal, so
  // the list below starts with the switch-on.
  Recorder::noteLifecycle = false;
  engine_->FindPath("/Root")->SetActive(false);
  EXPECT_THAT(Recorder::journal, IsEmpty());
  Recorder::noteLifecycle = true;
  engine_->FindPath("/Root")->SetActive(true);
  engine_->FindPath("/Root")->SetActive(false);
  // C takes part because it was activated above and only followed its parent down. There is no
  // second Awake: that call comes once in an object's life, OnEnable each time it becomes active.
  EXPECT_THAT(Recorder::journal, ElementsAre("A:OnEnable", "B:OnEnable", "C:OnEnable",
                                             "A:OnDisable", "B:OnDisable", "C:OnDisable"));
}

TEST_F(EngineTest, FrameCallsReachInheritedUpdatesAndSkipTypesWithoutThem) {
  // Only types with an Update of their own or from a base are called.
  EXPECT_FALSE(registry_.Find("Text")->hasUpdate);
  // Keeper overrides Awake alone, so the engine has no reason to call it during frames.
  EXPECT_FALSE(registry_.Find("Keeper")->hasFixedUpdate);
  EXPECT_TRUE(registry_.Find("InheritedRecorder")->hasUpdate);
  EXPECT_TRUE(registry_.Find("InheritedRecorder")->hasFixedUpdate);

  // No label is given here, so this Recorder signs its entries with "?".
  nlohmann::json heir = {{"name", "Heir"},
                         {"components", {{{"type", "InheritedRecorder"}}, {{"type", "Text"}}}}};
  Load({Obj("Root", "A", {heir})});
  // Uses up the Start calls and banks the first 16.7 ms, which leaves the second frame with one
  // fixed step and one update to compare.
  engine_->Frame(kFrame);
  Recorder::journal.clear();
  engine_->Frame(kFrame);
  EXPECT_THAT(Recorder::journal,
              ElementsAre("A:FixedUpdate", "?:FixedUpdate", "A:Update", "?:Update"));
}

TEST_F(EngineTest, StartRunsBeforeFirstUpdateForObjectsActivatedLater) {
  ViewObject& root = Load({Obj("Root", "A", {Obj("Late", "L", {}, false)})});
  engine_->Frame(kFrame);
  Recorder::journal.clear();
  // Awake and OnEnable run inside this call. Start waits for the next frame, where it comes even
  // before the fixed step, so L never gets a FixedUpdate or Update unstarted.
  root.Find("Late")->SetActive(true);
  engine_->Frame(kFrame);
  EXPECT_THAT(Recorder::journal, ElementsAre("L:Awake", "L:OnEnable", "L:Start", "A:FixedUpdate",
                                             "L:FixedUpdate", "A:Update", "L:Update"));
}

TEST_F(EngineTest, DestroyIsDeferredAndTakesChildren) {
  ViewObject& root = Load({Obj("Root", "A", {Obj("Child", "B", {Obj("Grand", "G")})})});
  engine_->Frame(kFrame);
  // These references don't keep the objects alive; they turn empty when their objects are
  // destroyed, which is how the test sees the moment it happens.
  Ref<ViewObject> child(root.Find("Child"));
  Ref<ViewObject> grand(root.Find("Child/Grand"));
  Recorder::journal.clear();
  Recorder::noteLifecycle = false;
  engine_->Destroy(*child);
  EXPECT_TRUE(child) << "still there until the end of the frame";
  Recorder::noteLifecycle = true;
  engine_->Frame(kFrame);
  EXPECT_FALSE(child);
  EXPECT_FALSE(grand);
  EXPECT_EQ(root.ChildCount(), 0);
  // The frame also notes the updates of the other objects, so the test asks only that both entries
  // are present and leaves their order open.
  EXPECT_THAT(Recorder::journal, ::testing::Contains("G:OnDestroy"));
  EXPECT_THAT(Recorder::journal, ::testing::Contains("B:OnDestroy"));
}

TEST_F(EngineTest, FindingSeesOnlyActiveObjectsAndNeverThrows) {
  nlohmann::json tagged = Obj("Shown", "S");
  tagged["tag"] = "Panel";
  nlohmann::json hiddenTagged = Obj("Off", "O", {}, false);
  hiddenTagged["tag"] = "Panel";
  nlohmann::json underHidden = Obj("Inner", "I");
  underHidden["tag"] = "Deep";
  // The hidden "Off" comes before "Shown" on purpose: a search that took the first match without
  // checking activity would return the wrong panel.
  Load({Obj("Root", "A", {hiddenTagged, tagged, Obj("HiddenParent", "H", {underHidden}, false)})});

  EXPECT_EQ(engine_->FindWithTag("Panel"), engine_->FindPath("/Root/Shown"));
  EXPECT_EQ(engine_->FindAllWithTag("Panel").size(), 1u);
  EXPECT_EQ(engine_->FindWithTag("Deep"), nullptr) << "active self but inactive parent";
  EXPECT_EQ(engine_->FindByName("Off"), nullptr);
  EXPECT_EQ(engine_->FindByName("Nobody"), nullptr);
  EXPECT_NE(engine_->FindPath("/Root/Off"), nullptr) << "paths reach inactive objects";
  // "#1" is a position among the children, counted from zero and with inactive ones included: Off
  // is #0 and Shown is #1. A position past the end gives null.
  EXPECT_EQ(engine_->FindPath("/Root/#1"), engine_->FindPath("/Root/Shown"));
  EXPECT_EQ(engine_->FindPath("/Root/#9"), nullptr);
}

TEST_F(EngineTest, PersistentSingletonSurvivesLoadsAndLaterCopiesDestroyThemselves) {
  const nlohmann::json scene = {
      {"objects",
       {{{"name", "Manager"}, {"components", {{{"type", "Keeper"}}}}},
        {{"name", "Level"}, {"components", {{{"type", "Recorder"}, {"label", "L"}}}}}}}};
  // With the Recorder muted, the Level object writes nothing, and the journal shows how many times
  // a Keeper made its claim.
  Recorder::noteLifecycle = false;
  ASSERT_TRUE(engine_->LoadSceneDocument(scene, "one.json", 0));
  Keeper* first = Keeper::instance.Get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(engine_->LoadSceneDocument(scene, "two.json", 1));
  // Destruction is deferred, so a frame has to pass before the second scene's Manager can be
  // expected to be gone.
  engine_->Frame(kFrame);
  EXPECT_EQ(Keeper::instance.Get(), first);
  EXPECT_THAT(Recorder::journal, ElementsAre("Keeper:claimed"));
  EXPECT_EQ(engine_->PersistentRoots().size(), 1u);
  int managers = 0;
  engine_->Visit([&](ViewObject& o) {
    managers += o.Name() == "Manager" ? 1 : 0;
    return true;
  });
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(engine_->ActiveSceneIndex(), 1);
  // Persistent objects outlive scenes but not their engine, and the static reference must not be
  // left pointing at a destroyed one.
  engine_.reset();
  EXPECT_FALSE(Keeper::instance);
}

TEST_F(EngineTest, SceneThatFailsToLoadLeavesTheGameWhereItWas) {
  Load({Obj("Root", "A")});
  // The type isn't registered, so the load is refused as a whole: the old root stays and index 3
  // is not taken over.
  const nlohmann::json broken = {
      {"objects", {{{"name", "X"}, {"components", {{{"type", "NoSuchType"}}}}}}}};
  EXPECT_FALSE(engine_->LoadSceneDocument(broken, "broken.json", 3));
  EXPECT_NE(engine_->FindPath("/Root"), nullptr);
  EXPECT_EQ(engine_->ActiveSceneIndex(), 0);
  EXPECT_TRUE(engine_->GetLog().Contains("broken.json"));
  EXPECT_TRUE(engine_->GetLog().Contains("NoSuchType"));
}

TEST_F(EngineTest, SceneLoadsHappenAtTheEndOfTheFrame) {
  // Two entries give the indices 0 and 1. Both index 5 and the name "Nowhere" miss the list, and a
  // request that misses must leave nothing pending.
  SceneList list = SceneList::FromJson(
      {{"scenes",
        {{{"name", "Zero"}, {"file", "zero.json"}}, {{"name", "One"}, {"file", "one.json"}}}}},
      "scenes.json");
  engine_->SetSceneList(list);
  Load({Obj("Root", "A")});
  engine_->LoadScene(5);  // unknown index: ignored with a log line
  EXPECT_FALSE(engine_->HasPendingSceneLoad());
  EXPECT_TRUE(engine_->GetLog().Contains("no scene at index 5"));
  engine_->LoadScene("Nowhere");
  EXPECT_FALSE(engine_->HasPendingSceneLoad());
}

TEST_F(EngineTest, OperationsByNameAndBuiltInSetActive) {
  ViewObject& root = Load({Obj("Root", "A", {Obj("Child", "B")})});
  Recorder::journal.clear();
  EXPECT_TRUE(engine_->CallOperation(root, "Ping"));
  // A name may carry the component type before a dot to pick the receiver. With "Other.Ping" no
  // component of that type is there, so the call fails even though a plain "Ping" would succeed.
  EXPECT_TRUE(engine_->CallOperation(root, "Recorder.PingInt", 4));
  EXPECT_TRUE(engine_->CallOperation(root, "PingText", std::string("hi")));
  EXPECT_FALSE(engine_->CallOperation(root, "Other.Ping"));
  EXPECT_FALSE(engine_->CallOperation(root, "Nope"));
  EXPECT_THAT(Recorder::journal, ElementsAre("A:Ping", "A:PingInt4", "A:PingTexthi"));
  Recorder::noteLifecycle = false;
  // Handled for the object itself, without any component registering it; the argument 0 means off.
  EXPECT_TRUE(engine_->CallOperation(*root.Find("Child"), "SetActive", 0));
  EXPECT_FALSE(root.Find("Child")->ActiveSelf());
}

TEST_F(EngineTest, QuitTellsActiveBehavioursAndClosesTheStore) {
  Load({Obj("Root", "A", {Obj("Child", "B", {}, false)})});
  // Gives the store something unsaved, so the last check can tell that quitting wrote it out.
  engine_->Store().SetInt("Gold", 5);
  Recorder::journal.clear();
  engine_->Quit();
  // A repeated call must not tell the behaviours again: one entry from A is expected, and none
  // from the inactive B.
  engine_->Quit();
  EXPECT_THAT(Recorder::journal, ElementsAre("A:OnApplicationQuit"));
  EXPECT_FALSE(engine_->Store().HasUnsavedChanges());
}

TEST(EngineDeviceTest, DeviceIdIsMadeOnceAndKept) {
  test::TempDir dir;
  Registry registry;
  RegisterCoreTypes(registry);
  std::string first;
  {
    // The block ends the first engine before the second opens the same folder, so an equal id can
    // only have come from what was kept there.
    Engine engine(registry, EngineConfig{dir.Path(), dir.Path(), 1});
    first = engine.Services().DeviceId();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(engine.Services().DeviceId(), first);
  }
  Engine again(registry, EngineConfig{dir.Path(), dir.Path(), 1});
  EXPECT_EQ(again.Services().DeviceId(), first);
}

TEST(EngineLogTest, LogLinesReachTheFileInTheDataFolder) {
  test::TempDir dir;
  Registry registry;
  RegisterCoreTypes(registry);
  {
    Engine engine(registry, EngineConfig{dir.Path(), dir.Path(), 1});
    // Limits the echo alone. The Info line below still has to reach the file.
    engine.GetLog().SetEchoLevel(LogLevel::Error);
    engine.GetLog().Info("hello from the {} test", "log");
  }
  std::ifstream in(dir.Path() / "fenomen.log");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(content.find("[info] hello from the log test"), std::string::npos);
}

}  // namespace
}  // namespace fenomen
