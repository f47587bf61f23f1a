/*
 * Checks animation playback by loading a small scene built from JSON, stepping the engine and
 * reading back the poses and the events that fired. The states go into an Animator on the root
 * object, whose tracks drive the root and its children. Events call operations on the Stage
 * component beside it, which writes them to a journal with the game time. The last group builds
 * scenes from faulty states and expects a SceneDataError that tells the file, the place and the
 * reason.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/AnimationSystem.h"
#include "platform/core/Animator.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One sixtieth has no exact binary form, so checks on times reached with this step allow a small
// tolerance.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kExact = 0.125;  // exact in binary, for poses at known times

// Receives animation events and writes what it was asked, with the game time.
class Stage : public Behaviour {
 public:
  struct Entry {
    std::string what;
    double time;
  };
  // Static, so the entries outlive the component that wrote them when an event destroys its object
  // or replaces the scene. All tests share the list, so the fixture clears it each time.
  static inline std::vector<Entry> journal;
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : journal)
      names.push_back(e.what);
    return names;
  }

  void Clothes() { Note("Clothes"); }
  void NoteInt(int value) { Note("Note" + std::to_string(value)); }
  void Mark(const std::string& what) { Note(what); }
  void Vanish() {
    // The note has to come first: DestroyImmediate takes this component away with its object, so
    // nothing here may be touched afterwards.
    Note("Vanish");
    GetEngine().DestroyImmediate(GetObject());
  }
  void Reload() {
    Note("Reload");
    // Replaces the scene from inside an event, while the animator is still working through its
    // step. The new scene has no animator, so any later entry would have to come from the old one.
    GetEngine().LoadSceneDocument(json::parse(R"({"objects": [{"name": "Next"}]})"), "next.json");
  }
  void Hide() {
    Note("Hide");
    // The object stays alive but inactive, so this stops playback without destroying the animator.
    GetObject().SetActive(false);
  }

  void Note(const std::string& what) { journal.push_back({what, GetTime().time}); }

  // Events find these methods by the names given here, not by the C++ names: "Stage.Note" with the
  // argument 3 runs NoteInt and writes "Note3".
  static void Register(Registry& registry) {
    registry.Add<Stage>("Stage")
        .Op("Clothes", &Stage::Clothes)
        .Op("Note", &Stage::NoteInt)
        .Op("Mark", &Stage::Mark)
        .Op("Vanish", &Stage::Vanish)
        .Op("Reload", &Stage::Reload)
        .Op("Hide", &Stage::Hide);
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  // The types must be registered before a scene that uses them is built. The engine is declared
  // after the directory and the registry, so it is destroyed before them.
  AnimatorTest() {
    RegisterCoreTypes(registry_);
    Stage::Register(registry_);
    engine_ = std::make_unique<Engine>(registry_, EngineConfig{dir_.Path(), dir_.Path(), 5, false});
    Stage::journal.clear();
  }

  // A root with the animator and the recorder, and the children tracks drive.
  static json Doc(const json& states, const std::string& defaultState, float speed = 1) {
    json doc = json::parse(R"({"objects": [{"name": "Root",
      "components": [{"type": "Animator"}, {"type": "Stage"}],
      "children": [{"name": "Girl", "children": [{"name": "Idle"}]},
                   {"name": "Panel", "components": [{"type": "Image"}]},
                   {"name": "Bar", "components": [{"type": "Image"}]},
                   {"name": "Label", "components": [{"type": "Text"}]}]}]})");
    json& animator = doc["objects"][0]["components"][0];
    animator["states"] = states;
    // An empty name leaves the key out, so the animator gets no default state instead of one with
    // an empty name.
    if (!defaultState.empty()) animator["defaultState"] = defaultState;
    animator["speed"] = speed;
    return doc;
  }

  // Sets root_ for At and for the operation calls, so it has to run before them. The returned
  // reference lasts only as long as the root object, so it must not be used after an event that
  // destroys the object or loads another scene.
  Animator& Load(const json& states, const std::string& defaultState, float speed = 1) {
    EXPECT_TRUE(engine_->LoadSceneDocument(Doc(states, defaultState, speed), "anim.json"));
    root_ = engine_->FindPath("/Root");
    return *root_->Get<Animator>();
  }

  void Run(double seconds, double step = kFrame) {
    // Adding 0.5 rounds to the nearest whole frame. Two seconds at 1/60 should give 120 frames,
    // but a quotient a hair below 120 would otherwise be cut to 119.
    const auto frames = static_cast<int>(seconds / step + 0.5);
    for (int i = 0; i < frames; ++i)
      engine_->Frame(step);
  }

  // The path is relative to the root, and a wrong one dereferences null.
  ViewObject& At(std::string_view path) { return *root_->Find(path); }

  test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<Engine> engine_;
  ViewObject* root_ = nullptr;
};

// The shape the game's data uses.
const json kStates = json::parse(R"({
  "Idle": {"duration": 1.0, "loop": true, "tracks": [
      {"path": "Girl", "prop": "scale", "keys": [[0, [1, 1]], [0.5, [1.05, 1.05]], [1, [1, 1]]]}]},
  "Right": {"duration": 1.2, "loop": false,
      "tracks": [{"path": "Girl/Idle", "prop": "active", "keys": [[0, true], [0.6, false]]},
                 {"path": "Panel", "prop": "color", "keys": [[0, "#ffffff00"], [0.3, "#ffffffff"]]},
                 {"path": "Bar", "prop": "fill", "keys": [[0, 0], [1, 1]]}],
      "events": [{"time": 1.1, "op": "Stage.Note", "arg": 3}, {"time": 1.0, "op": "Clothes"},
                 {"time": 0, "op": "Mark", "arg": "start"}]}})");

// --- events ---------------------------------------------------------------------

TEST_F(AnimatorTest, EventsFireOnceWhenPlaybackPassesTheirTimes) {
  Animator& animator = Load(kStates, "Right");
  Run(2);
  // The data lists these events at 1.1, 1.0 and 0 seconds, so this order shows that they fire by
  // time and not by their place in the list.
  ASSERT_THAT(Stage::Names(), ElementsAre("start", "Clothes", "Note3"));
  // Each in the frame whose step passes its time.
  const double expected[] = {0, 1.0, 1.1};
  for (int i = 0; i < 3; ++i) {
    // An event can't fire early and is at most one frame late: "Clothes" at 1.0 has to fall
    // between 1.0 and about 1.017 seconds.
    EXPECT_GE(Stage::journal[i].time, expected[i] - 1e-9) << Stage::journal[i].what;
    EXPECT_LE(Stage::journal[i].time, expected[i] + kFrame + 1e-9) << Stage::journal[i].what;
  }
  EXPECT_FALSE(animator.IsPlaying());

  // A state that has ended plays again.
  Stage::journal.clear();
  // Play leaves a running state alone, so this only starts over because the state has ended.
  EXPECT_TRUE(engine_->CallOperation(*root_, "Animator.Play", std::string("Right")));
  engine_->Frame(kFrame);
  EXPECT_THAT(Stage::Names(), ElementsAre("start"));
}

TEST_F(AnimatorTest, LoopingStateFiresAgainOnEveryLoop) {
  Load(json::parse(R"({"Loop": {"duration": 0.5, "loop": true, "events": [
      {"time": 0, "op": "Mark", "arg": "a"}, {"time": 0.25, "op": "Mark", "arg": "b"}]}})"),
       "Loop");
  // "a" fires at 0, 0.5, 1.0 and 1.5 seconds and "b" at 0.25, 0.75 and 1.25. The next "b" would
  // come at 1.75, past the end of the run, which leaves seven entries.
  Run(1.6);
  EXPECT_THAT(Stage::Names(), ElementsAre("a", "b", "a", "b", "a", "b", "a"));
}

TEST_F(AnimatorTest, OneLongStepFiresEveryPassInOrder) {
  // 40 x 1/60 s = 0.667 s in one frame: two whole loops and part of a third.
  Animator& animator = Load(json::parse(R"({"Fast": {"duration": 0.25, "loop": true, "events": [
      {"time": 0.1, "op": "Mark", "arg": "b"}, {"time": 0, "op": "Mark", "arg": "a"}]}})"),
                            "Fast", 40);
  // The single step covers 0 to 0.667 seconds and so passes "a" at 0, 0.25 and 0.5 and "b" at 0.1,
  // 0.35 and 0.6. Two loops of 0.25 are then taken off, which leaves a state time of about 0.167.
  engine_->Frame(kFrame);
  EXPECT_THAT(Stage::Names(), ElementsAre("a", "b", "a", "b", "a", "b"));
  EXPECT_NEAR(animator.StateTime(), 40 * kFrame - 0.5, 1e-6);
}

struct StopCase {
  // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  json event;  // fires at 0.5 s, just before a "Mark after" at the same time
  // Everything expected from the whole two-second run, so an extra entry fails the case as much as
  // a missing one.
  std::vector<std::string> journal;
};

class AnimatorStopTest : public AnimatorTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AnimatorStopTest, EventThatEndsPlaybackStopsTheRestSafely) {
  const StopCase& c = GetParam();
  json states = json::parse(R"({
    "Main": {"duration": 1, "tracks": [{"path": "Bar", "prop": "fill", "keys": [[0, 0], [1, 1]]}],
             "events": [{"time": 0.5, "op": "Mark", "arg": "after"},
                        {"time": 0.9, "op": "Mark", "arg": "later"}]},
    "Other": {"duration": 1, "events": [{"time": 0, "op": "Mark", "arg": "other"}]}})");
  auto& events = states["Main"]["events"];
  // Placed at the front so that it comes before "after", which has the same time. Both are due in
  // the same frame, and the test is about dropping the second one.
  events.insert(events.begin(), c.event);
  Load(states, "Main");
  Run(2);
  // Neither "after" nor "later" may appear. Animator.Play is not a Stage operation and writes
  // nothing itself, so the case that switches states shows only "other", from the new state's
  // event at 0.
  EXPECT_EQ(Stage::Names(), c.journal);
}

INSTANTIATE_TEST_SUITE_P(
    Events, AnimatorStopTest,
    ::testing::Values(
        StopCase{"DestroysItsObject", json{{"time", 0.5}, {"op", "Vanish"}}, {"Vanish"}},
        StopCase{"LoadsAScene", json{{"time", 0.5}, {"op", "Reload"}}, {"Reload"}},
        StopCase{"HidesItsObject", json{{"time", 0.5}, {"op", "Hide"}}, {"Hide"}},
        StopCase{"PlaysAnotherState",
                 json{{"time", 0.5}, {"op", "Animator.Play"}, {"arg", "Other"}},
                 {"other"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- tracks -----------------------------------------------------------------------

TEST_F(AnimatorTest, TracksDriveTheTreeAndHoldTheLastFrame) {
  Animator& animator = Load(json::parse(R"({"Show": {"duration": 1, "tracks": [
      {"path": "", "prop": "pos", "keys": [[0, [0, 0]], [1, [100, -50]]]},
      {"path": "Girl", "prop": "scale", "keys": [[0, [1, 1]], [0.5, [1.5, 2]], [1, [1, 1]]]},
      {"path": "Girl", "prop": "rot", "keys": [[0, 0], [1, 90]]},
      {"path": "Girl/Idle", "prop": "active", "keys": [[0, true], [0.6, false]]},
      {"path": "Panel", "prop": "color", "keys": [[0, "#ffffff00"], [0.5, "#ffffffff"]]},
      {"path": "Panel", "prop": "posX", "keys": [[0.5, 10], [1, 20]]},
      {"path": "Bar", "prop": "fill", "keys": [[0, 0], [1, 1]]},
      {"path": "Bar", "prop": "posY", "keys": [[0, -8]]},
      {"path": "Label", "prop": "color", "keys": [[0, "#000000"], [1, "#ff0000"]]}]}})"),
                            "Show");
  Image& panel = *At("Panel").Get<Image>();
  Image& bar = *At("Bar").Get<Image>();
  Text& label = *At("Label").Get<Text>();

  // Two steps of 0.125 land exactly on 0.25, a quarter of the way through the state, so positions
  // can be compared without a tolerance.
  Run(0.25, kExact);
  EXPECT_EQ(root_->localPosition, (Vec2{25, -12.5f}));
  // The first two keys are 0.5 apart, so this is halfway between them: 1 to 1.5 gives 1.25, and 1
  // to 2 gives 1.5.
  EXPECT_EQ(At("Girl").localScale, (Vec2{1.25f, 1.5f}));
  EXPECT_FLOAT_EQ(At("Girl").localRotation, 22.5f);
  // "active" switches at its key instead of blending, so the object stays on until 0.6.
  EXPECT_TRUE(At("Girl/Idle").ActiveSelf());
  EXPECT_FLOAT_EQ(panel.color.a, 0.5f);
  EXPECT_FLOAT_EQ(At("Panel").localPosition.x, 10);  // before its first key
  EXPECT_FLOAT_EQ(bar.fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(At("Bar").localPosition.y, -8);
  EXPECT_FLOAT_EQ(label.color.r, 0.25f);
  EXPECT_TRUE(animator.IsPlaying());
  EXPECT_TRUE(engine_->Animations().Busy());

  Run(0.375, kExact);  // 0.625 s: past the step at 0.6
  EXPECT_FALSE(At("Girl/Idle").ActiveSelf());
  EXPECT_FLOAT_EQ(panel.color.a, 1);
  // 0.625 lies a quarter of the way from the key at 0.5 to the one at 1, so 10 to 20 gives 12.5.
  EXPECT_FLOAT_EQ(At("Panel").localPosition.x, 12.5f);

  Run(2, kExact);
  EXPECT_EQ(root_->localPosition, (Vec2{100, -50}));
  EXPECT_EQ(At("Girl").localScale, (Vec2{1, 1}));
  EXPECT_FLOAT_EQ(bar.fillAmount, 1);
  EXPECT_FALSE(At("Girl/Idle").ActiveSelf());
  // More than 2.6 seconds have run, but a state that doesn't loop stops at its duration. It stays
  // the current state and its last pose holds, though nothing counts as playing any more.
  EXPECT_DOUBLE_EQ(animator.StateTime(), 1);
  EXPECT_EQ(animator.CurrentState(), "Show");
  EXPECT_FALSE(animator.IsPlaying());
  EXPECT_FALSE(engine_->Animations().Busy());
}

// --- playing, enabling, speed -------------------------------------------------------

TEST_F(AnimatorTest, DefaultStateStartsOverEachTimeTheObjectIsShown) {
  Animator& animator = Load(kStates, "Right");
  Run(2);
  // Moves off the default state, so that finding "Right" after the object is shown again proves a
  // fresh start and not a resumed one.
  animator.Play("Idle");
  Run(0.5);
  EXPECT_EQ(animator.CurrentState(), "Idle");

  Stage::journal.clear();
  root_->SetActive(false);
  Run(1);
  EXPECT_THAT(Stage::journal, IsEmpty());
  root_->SetActive(true);
  // The default state is back as soon as the object is shown, before any frame has run. Its events
  // and pose follow with the next frame.
  EXPECT_EQ(animator.CurrentState(), "Right");
  EXPECT_EQ(animator.StateTime(), 0);
  engine_->Frame(kFrame);
  EXPECT_THAT(Stage::Names(), ElementsAre("start"));
  EXPECT_TRUE(At("Girl/Idle").ActiveSelf());  // the opening pose again
  // The fill goes from 0 to 1 in one second, so a single frame brings it to 1/60. The first run
  // had left it at 1.
  EXPECT_NEAR(At("Bar").Get<Image>()->fillAmount, kFrame, 1e-6);

  // A disabled animator stands still too, and replays its opening when enabled.
  Run(0.5);
  Stage::journal.clear();
  EXPECT_TRUE(engine_->CallOperation(*root_, "Animator.SetEnabled", 0));
  Run(1);
  EXPECT_THAT(Stage::journal, IsEmpty());
  EXPECT_TRUE(engine_->CallOperation(*root_, "Animator.SetEnabled", 1));
  engine_->Frame(kFrame);
  EXPECT_THAT(Stage::Names(), ElementsAre("start"));
}

TEST_F(AnimatorTest, PlayKeepsARunningStateAndRestartStartsOver) {
  Animator& animator = Load(kStates, "Idle");
  Run(0.5);
  const double before = animator.StateTime();
  animator.Play("Idle");  // already playing: carries on
  EXPECT_EQ(animator.StateTime(), before);

  // Cleared so that the name found in the log can only come from the call below. An unknown state
  // is logged, and the running one carries on undisturbed.
  engine_->GetLog().Clear();
  animator.Play("Nope");
  EXPECT_TRUE(engine_->GetLog().Contains("Nope"));
  EXPECT_EQ(animator.CurrentState(), "Idle");
  EXPECT_EQ(animator.StateTime(), before);

  // Operations can be called with or without the type name in front: "Restart" and "Play" here,
  // "Animator.Play" in other tests.
  EXPECT_TRUE(engine_->CallOperation(*root_, "Restart"));
  EXPECT_EQ(animator.StateTime(), 0);

  EXPECT_TRUE(engine_->CallOperation(*root_, "Play", std::string("Right")));
  EXPECT_EQ(animator.CurrentState(), "Right");
  engine_->Frame(kFrame);
  EXPECT_THAT(Stage::Names(), ElementsAre("start"));
}

TEST_F(AnimatorTest, SpeedZeroAndGameSpeedZeroStopPlayback) {
  Animator& animator = Load(kStates, "Right");
  Run(0.5);
  const double at = animator.StateTime();
  const float fill = At("Bar").Get<Image>()->fillAmount;
  EXPECT_TRUE(engine_->CallOperation(*root_, "SetSpeed", 0.0f));
  Run(1);
  EXPECT_EQ(animator.StateTime(), at);
  EXPECT_EQ(At("Bar").Get<Image>()->fillAmount, fill);
  EXPECT_THAT(Stage::Names(), ElementsAre("start"));  // Clothes at 1.0 never came
  // An animator with speed 0 counts as not playing, even in the middle of a state, so it doesn't
  // keep the animation system busy either.
  EXPECT_FALSE(animator.IsPlaying());
  EXPECT_FALSE(engine_->Animations().Busy());

  // The speed is restored before the game's time scale goes to 0, so that the time scale alone
  // holds playback still in the next check.
  animator.SetSpeed(1);
  engine_->SetTimeScale(0);
  Run(1);
  EXPECT_EQ(animator.StateTime(), at);

  engine_->SetTimeScale(1);
  // Playback goes on from 0.5 to 1.05 seconds, past "Clothes" at 1.0 but short of the note at 1.1.
  // Had the stopped seconds counted, the note would have fired too.
  Run(0.55);
  EXPECT_THAT(Stage::Names(), ElementsAre("start", "Clothes"));
}

// --- bad data ------------------------------------------------------------------

struct BadCase {
  const char* name;
  // Kept as JSON text and parsed inside the test.
  const char* states;
  const char* defaultState;
  // Only a part of the full reason, so the wording around it may change.
  const char* reason;
};

class AnimatorDataTest : public AnimatorTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(AnimatorDataTest, BadStatesStopTheLoadNamingThePlace) {
  const BadCase& c = GetParam();
  const json doc = Doc(json::parse(c.states), c.defaultState);
  try {
    // Builds through the loader directly, so the error can be caught here and its file, place and
    // reason checked one by one.
    engine_->Loader().BuildSceneDocument(doc, "anim.json");
    FAIL() << "loaded";
  } catch (const SceneDataError& e) {
    EXPECT_EQ(e.File(), "anim.json");
    // Every case has to point at the states, even the one where the default state is at fault. The
    // place gives both the position in the document and the object's path in the scene.
    EXPECT_THAT(e.Place(), HasSubstr("objects[0].components[0].states")) << e.what();
    EXPECT_THAT(e.Place(), HasSubstr("(/Root)")) << e.what();
    EXPECT_THAT(e.Reason(), HasSubstr(c.reason)) << e.what();
  }
}

// Each case breaks one rule. A key at 2 lies outside a duration of 1, keys at 0.5 and then 0.2 run
// backwards, and "Girl" has neither an Image nor a Text to colour. Leaving out a track's path is
// allowed, as the case with the late key does, and is not what that case reports.
INSTANTIATE_TEST_SUITE_P(
    States, AnimatorDataTest,
    ::testing::Values(
        BadCase{"UnknownProperty",
                R"({"S": {"duration": 1, "tracks": [{"path": "Girl", "prop": "foo",
                    "keys": [[0, 1]]}]}})",
                "S", "state \"S\", track 0: unknown track property \"foo\""},
        BadCase{"UnsortedKeys",
                R"({"S": {"duration": 1, "tracks": [{"path": "Girl", "prop": "rot",
                    "keys": [[0.5, 1], [0.2, 2]]}]}})",
                "S", "keys must be sorted by time"},
        BadCase{"KeyOfTheWrongShape",
                R"({"S": {"duration": 1, "tracks": [{"path": "Girl", "prop": "pos",
                    "keys": [[0, 1]]}]}})",
                "S", "key 0: \"pos\" needs [x, y]"},
        BadCase{"KeyPastTheEnd",
                R"({"S": {"duration": 1, "tracks": [{"prop": "rot", "keys": [[2, 1]]}]}})", "S",
                "past the state's duration"},
        BadCase{"DanglingPath",
                R"({"S": {"duration": 1, "tracks": [{"path": "Girl/Nope", "prop": "rot",
                    "keys": [[0, 1]]}]}})",
                "S", "dangling reference: no object \"Girl/Nope\""},
        BadCase{"ColourWithoutWidget",
                R"({"S": {"duration": 1, "tracks": [{"path": "Girl", "prop": "color",
                    "keys": [[0, "#ffffff"]]}]}})",
                "S", "has no Image or Text"},
        BadCase{"UnknownOperation",
                R"({"S": {"duration": 1, "events": [{"time": 0.5, "op": "Dance"}]}})", "S",
                "unknown operation \"Dance\""},
        BadCase{"WrongEventArgument",
                R"({"S": {"duration": 1, "events": [{"time": 0.5, "op": "Stage.Note",
                    "arg": "x"}]}})",
                "S", "expects int"},
        BadCase{"LoopWithoutDuration", R"({"S": {"duration": 0, "loop": true}})", "S",
                "a looping state needs a duration above 0"},
        BadCase{"MisspelledKey", R"({"S": {"duration": 1, "loops": true}})", "S",
                "unknown key \"loops\""},
        BadCase{"UnknownDefaultState", R"({"S": {"duration": 1}})", "Nope",
                "unknown default state \"Nope\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fenomen
