/*
 * Builds object trees from JSON and checks both what lands in them and what a fault reports. The
 * fixture registers Probe and makes an engine over the fixture folder. Tests that call the loader
 * directly get back trees they own and that are not attached; those that go through
 * LoadSceneDocument see a live scene, with Awake run and objects found by path. Broken data
 * reaches direct callers as a SceneDataError with file, place and reason, while the engine logs it
 * and returns false. The scene list is tested on its own, without an engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneList.h"
#include "platform/core/SceneLoader.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::filesystem::path kAssets = std::filesystem::path(FENOMEN_FIXTURES_DIR) / "scenes";

// Carries one field of every kind scene data can set.
class Probe : public Behaviour {
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  Vec2 offset;
  Color tint;
  std::vector<int> numbers;
  Ref<ViewObject> target;
  std::vector<Ref<ViewObject>> targets;
  Ref<Probe> peer;
  // Tells a built tree from an attached one: 0 after the loader alone, 1 once the engine has taken
  // the scene.
  int awakes = 0;

  void Awake() override { ++awakes; }
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() {
    // The text given to Field is the key that scene data uses. A key that is not bound here is
    // reported as an unknown field, so a new Probe member needs its own line before a document can
    // set it.
    registry_.Add<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("numbers", &Probe::numbers)
        .Field("target", &Probe::target)
        .Field("targets", &Probe::targets)
        .Field("peer", &Probe::peer);
    engine_ = std::make_unique<Engine>(registry_, EngineConfig{kAssets, data_.Path(), 1, false});
  }

  SceneLoader& Loader() { return engine_->Loader(); }

  // Builds a scene from a file under the assets folder, with no parameters. The caller owns the
  // returned top-level objects, and the engine does not know them, so references into them last
  // only as long as the vector.
  std::vector<std::unique_ptr<ViewObject>> BuildFile(const std::string& file) {
    SceneEntry entry;
    entry.name = "Fixture";
    entry.file = file;
    return Loader().BuildScene(entry);
  }

  // Finds the nth Probe, counted from 0, on the object at a path below `top`; an empty path means
  // `top` itself. Only Probes are counted, so other components do not shift nth. The result points
  // into the tree and must not outlive it.
  static Probe& ProbeAt(const ViewObject& top, std::string_view path, int nth = 0) {
    const ViewObject* o = path.empty() ? &top : top.Find(path);
    EXPECT_NE(o, nullptr) << path;
    std::vector<Probe*> probes;
    for (const auto& c : o->Components()) {
      if (auto* p = dynamic_cast<Probe*>(c.get())) probes.push_back(p);
    }
    EXPECT_LT(nth, static_cast<int>(probes.size())) << path;
    // `at` throws when there are too few Probes, which ends the test instead of reading past the
    // list.
    return *probes.at(static_cast<std::size_t>(nth));
  }

  // The engine is declared last so that it is destroyed first, while the registry and the data
  // folder still exist.
  test::TempDir data_;
  Registry registry_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(SceneLoaderTest, BuildsObjectsTransformsComponentsAndReferences) {
  auto tops = BuildFile("scenes/basic.json");
  ASSERT_EQ(tops.size(), 2u);
  ViewObject& canvas = *tops[0];
  ViewObject& manager = *tops[1];

  EXPECT_EQ(canvas.Name(), "Canvas");
  EXPECT_EQ(canvas.Tag(), "UI");
  EXPECT_EQ(canvas.localPosition, (Vec2{540, 960}));
  EXPECT_EQ(canvas.localScale, (Vec2{0.5f, 2}));
  EXPECT_FLOAT_EQ(canvas.localRotation, 90);
  EXPECT_EQ(canvas.size, (Vec2{1080, 1920}));
  ASSERT_EQ(canvas.ChildCount(), 2);
  ViewObject* girl = canvas.Child(0);
  ViewObject* idle = canvas.Find("Girl/Idle");
  ASSERT_NE(idle, nullptr);
  EXPECT_FALSE(girl->ActiveSelf());
  // ActiveSelf is the object's own flag: Idle stays true below an inactive Girl.
  EXPECT_TRUE(idle->ActiveSelf());
  // Keys left out keep the engine's defaults.
  EXPECT_EQ(girl->localScale, (Vec2{1, 1}));
  EXPECT_EQ(girl->Tag(), "");

  Probe& p = ProbeAt(*idle, "");
  EXPECT_EQ(p.count, 3);
  EXPECT_FLOAT_EQ(p.speed, 1.5f);
  EXPECT_EQ(p.label, "idle");
  EXPECT_EQ(p.offset, (Vec2{4, -2}));
  EXPECT_FLOAT_EQ(p.tint.r, 1);
  EXPECT_FLOAT_EQ(p.tint.g, 0);
  // Alpha is stored as a fraction, 128 of 255 being about 0.502, so it is compared with a
  // tolerance.
  EXPECT_NEAR(p.tint.a, 128 / 255.0f, 1e-6);
  EXPECT_THAT(p.numbers, ElementsAre(1, 2, 3));
  // "..", absolute, "../..", a second top-level object, "/#1" and "." all
  // land on the right objects of the new tree.
  EXPECT_EQ(p.target.Get(), girl);
  ASSERT_EQ(p.targets.size(), 5u);
  EXPECT_EQ(p.targets[0].Get(), &canvas);
  EXPECT_EQ(p.targets[1].Get(), &canvas);
  EXPECT_EQ(p.targets[2].Get(), &manager);
  EXPECT_EQ(p.targets[3].Get(), &manager);
  EXPECT_EQ(p.targets[4].Get(), idle);

  Probe& caption = ProbeAt(canvas, "Caption");
  // Caption refers to an object in a sibling's subtree, and the reference still lands on the built
  // Idle.
  EXPECT_EQ(caption.target.Get(), idle);
  EXPECT_FALSE(caption.Enabled());
  EXPECT_TRUE(p.Enabled());
  // A component reference lands on the component of the object named.
  EXPECT_EQ(ProbeAt(manager, "").peer.Get(), &p);
  // A reference the data leaves out is empty and tests as false.
  EXPECT_FALSE(ProbeAt(manager, "").target);

  // The persistent mark can be asked of the loader as soon as the tree is built, before the engine
  // has attached anything.
  EXPECT_TRUE(Loader().IsMarkedPersistent(manager));
  EXPECT_FALSE(Loader().IsMarkedPersistent(canvas));
  // Built, not attached: no lifecycle has run yet.
  EXPECT_EQ(p.awakes, 0);
  EXPECT_EQ(engine_->FindPath("/Canvas"), nullptr);
}

TEST_F(SceneLoaderTest, TemplateInstanceTakesOverridesAndSetPatches) {
  // Keys of "set" are paths from the instance's root: "" is the root, "#1" its second child.
  // Inside a patch, "Probe" is the first component of that type and "Probe#1" the second. A key
  // ending in "+" appends to a list where the plain key would replace it. The second entry uses
  // the same template with no changes, for comparison.
  const auto doc = nlohmann::json::parse(R"({"objects": [
    {"template": "FailAnim", "name": "Fail0", "pos": [10, 20],
     "set": {
       "Girl/Idle": {"active": false, "Probe": {"speed": 2}, "Probe#1": {"label": "patched"}},
       "#1": {"tag": "CaptionTag"},
       "Girl": {"children+": [{"name": "Shoes", "components": [{"type": "Probe", "target": "../Idle"}]}]},
       "Badge": {"Probe": {"count": 7}, "components+": [{"type": "Probe", "label": "extra"}]},
       "": {"tag": "Override"}
     }},
    {"template": "FailAnim"}
  ]})");
  auto tops = Loader().BuildSceneDocument(doc, "fixture.json");
  ASSERT_EQ(tops.size(), 2u);
  ViewObject& fail = *tops[0];

  EXPECT_EQ(fail.Name(), "Fail0");
  // The template's own tag is "Fail", as the plain instance below shows; the patch on the root
  // wins over it.
  EXPECT_EQ(fail.Tag(), "Override");
  EXPECT_EQ(fail.localPosition, (Vec2{10, 20}));
  EXPECT_EQ(ProbeAt(fail, "").label, "root");

  ViewObject* idle = fail.Find("Girl/Idle");
  ASSERT_NE(idle, nullptr);
  EXPECT_FALSE(idle->ActiveSelf());
  EXPECT_FLOAT_EQ(ProbeAt(fail, "Girl/Idle", 0).speed, 2);
  EXPECT_EQ(ProbeAt(fail, "Girl/Idle", 0).label, "first");  // patched fields only
  // "Probe#1" reached the second Probe; the speed patch above went to the first one alone.
  EXPECT_EQ(ProbeAt(fail, "Girl/Idle", 1).label, "patched");
  EXPECT_EQ(fail.Find("Caption")->Tag(), "CaptionTag");
  // A reference written inside the template resolves within this instance, to its own Cry.
  EXPECT_EQ(ProbeAt(fail, "Caption").target.Get(), fail.Find("Girl/Cry"));

  ViewObject* girl = fail.Find("Girl");
  // The template gives Girl two children, so the appended Shoes is at index 2. Its "../Idle" is
  // resolved from its new place in the tree, as if it had been written in the template.
  ASSERT_EQ(girl->ChildCount(), 3);
  EXPECT_EQ(girl->Child(2)->Name(), "Shoes");
  EXPECT_EQ(ProbeAt(fail, "Girl/Shoes").target.Get(), idle);

  // The nested template: its root takes the template's name and the outer
  // template's override; the instance's patch reaches into it.
  ViewObject* badge = fail.Find("Badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->localPosition, (Vec2{5, 5}));
  EXPECT_NE(badge->FindChild("Star"), nullptr);
  ASSERT_EQ(badge->Components().size(), 2u);
  // The patch changes count and leaves the label from the Badge template in place, while
  // "components+" puts the extra Probe after it.
  EXPECT_EQ(ProbeAt(fail, "Badge", 0).count, 7);
  EXPECT_EQ(ProbeAt(fail, "Badge", 0).label, "badge");
  EXPECT_EQ(ProbeAt(fail, "Badge", 1).label, "extra");

  // The second instance sees the template as written: patches never leak
  // into the cached document.
  ViewObject& plain = *tops[1];
  // With no name of its own, an instance takes the name of its template.
  EXPECT_EQ(plain.Name(), "FailAnim");
  EXPECT_EQ(plain.Tag(), "Fail");
  EXPECT_EQ(plain.localPosition, (Vec2{0, 100}));
  EXPECT_TRUE(plain.Find("Girl/Idle")->ActiveSelf());
  EXPECT_EQ(ProbeAt(plain, "Girl/Idle", 1).label, "second");
  EXPECT_EQ(plain.Find("Girl")->ChildCount(), 2);
  EXPECT_EQ(ProbeAt(plain, "Badge").count, 1);
}

TEST_F(SceneLoaderTest, SetPatchesTargetTemplateObjectsEvenWhenARootPatchAddsChildren) {
  // The root's "children+" and "#2" name the template's own third child, not
  // one added by the patch, whatever the order the keys are read in.
  const auto doc = nlohmann::json::parse(R"({"objects": [
    {"template": "FailAnim",
     "children+": [{"name": "Late"}],
     "set": {"#2": {"name": "Renamed"}, "": {"children+": [{"name": "Later"}]}}}
  ]})");
  auto tops = Loader().BuildSceneDocument(doc, "fixture.json");
  std::vector<std::string> names;
  for (const auto& c : tops[0]->Children())
    names.push_back(c->Name());
  // The template has three children. "#2" renames the third, then the instance's own "children+"
  // is appended, then the one from the root patch. Were the patch path resolved after appending to
  // a shorter list, it could hit an added object instead.
  EXPECT_THAT(names, ElementsAre("Girl", "Caption", "Renamed", "Late", "Later"));
}

// Plain "children" and "components" replace the template's lists as a whole instead of merging
// with them.
TEST_F(SceneLoaderTest, InstanceChildrenAndComponentsReplaceTheTemplates) {
  const auto doc = nlohmann::json::parse(R"({"objects": [
    {"template": "Badge", "children": [{"name": "Moon"}],
     "components": [{"type": "Probe", "label": "own"}]}
  ]})");
  auto tops = Loader().BuildSceneDocument(doc, "fixture.json");
  ViewObject& badge = *tops[0];
  ASSERT_EQ(badge.ChildCount(), 1);
  EXPECT_EQ(badge.Child(0)->Name(), "Moon");
  ASSERT_EQ(badge.Components().size(), 1u);
  EXPECT_EQ(ProbeAt(badge, "").label, "own");
  // Zero is the member's default in Probe: the new component inherits nothing from the one it
  // replaced.
  EXPECT_EQ(ProbeAt(badge, "").count, 0);
}

TEST_F(SceneLoaderTest, RuntimeTemplateCopyResolvesAbsolutePathsInTheLiveGame) {
  // Nothing live yet: the copy's absolute reference has nowhere to land.
  try {
    // BuildTemplate makes one copy outside any scene document, so an absolute path can only be
    // looked up among live objects.
    Loader().BuildTemplate("Pointer");
    ADD_FAILURE() << "expected a dangling reference";
  } catch (const SceneDataError& e) {
    // The fault is placed in the template's file, since the reference is written there.
    EXPECT_EQ(e.File(), "templates/Pointer.json");
    EXPECT_THAT(e.Place(), HasSubstr("components[0].target"));
    EXPECT_THAT(e.Reason(), HasSubstr("dangling reference: \"/Canvas/Girl\""));
  }

  // In nlohmann's brace syntax, a list of pairs that start with a text becomes an object, and the
  // extra pair of braces around it makes an array. This is a scene with one Canvas that has one
  // child, Girl. It must be live before the next build, or the reference would dangle again.
  ASSERT_TRUE(engine_->LoadSceneDocument(
      {{"objects", {{{"name", "Canvas"}, {"children", {{{"name", "Girl"}}}}}}}}, "live.json"));
  // The second argument overrides keys of the template's root, here the name and the position.
  auto copy = Loader().BuildTemplate("Pointer", {{"name", "Arrow"}, {"pos", {1, 2}}});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Arrow");
  EXPECT_EQ(copy->localPosition, (Vec2{1, 2}));
  // The two references go different ways: the absolute one to the live Girl, the other to the Tip
  // inside the copy itself.
  EXPECT_EQ(ProbeAt(*copy, "").target.Get(), engine_->FindPath("/Canvas/Girl"));
  EXPECT_EQ(ProbeAt(*copy, "").peer.Get(), &ProbeAt(*copy, "Tip"));
  EXPECT_TRUE(Loader().HasTemplate("Pointer"));
  EXPECT_FALSE(Loader().HasTemplate("Ghost"));
}

TEST_F(SceneLoaderTest, SceneHookRewritesTheDocumentBeforeItIsBuilt) {
  std::vector<std::string> seen;
  // The hook gets the parsed document by reference and may change it; the build then uses the
  // changed version. It captures `seen` by reference, so it must not be called after this test's
  // locals are gone. It is replaced further down.
  Loader().SetSceneHook([&](const SceneEntry& entry, nlohmann::json& doc) {
    seen.push_back(entry.name);
    doc["objects"][0]["components"][0]["label"] = entry.params.at("title");
  });
  // The fields are index, name, file and params. The hook reads "title" from params, which is how
  // one scene file can serve several entries.
  SceneEntry entry{7, "Level7", "scenes/level.json", {{"title", "seventh"}}};
  auto tops = Loader().BuildScene(entry);
  ASSERT_EQ(tops.size(), 1u);
  EXPECT_EQ(ProbeAt(*tops[0], "").label, "seventh");
  // One build calls the hook once, with the entry that was asked for.
  EXPECT_THAT(seen, ElementsAre("Level7"));

  // A hook that trips over the document is a data fault of that scene.
  Loader().SetSceneHook(
      [](const SceneEntry&, nlohmann::json& doc) { (void)doc.at("missing").get<int>(); });
  // `at` throws a JSON library exception for the missing key; the loader must turn it into a
  // SceneDataError.
  try {
    Loader().BuildScene(entry);
    ADD_FAILURE() << "expected a data error";
  } catch (const SceneDataError& e) {
    // The error names the scene's file even though the exception came from the hook.
    EXPECT_EQ(e.File(), "scenes/level.json");
  }
}

TEST_F(SceneLoaderTest, TemplateHookRewritesATemplateOnceWhenItIsFirstRead) {
  std::vector<std::string> seen;
  Loader().SetTemplateHook([&](const std::string& file, nlohmann::json& doc) {
    seen.push_back(file);
    // Here the document is the template's root object itself, so there is no "objects" list to go
    // through.
    doc["components"][0]["label"] = "hooked";
  });
  const auto doc =
      nlohmann::json::parse(R"({"objects": [{"template": "Badge"}, {"template": "Badge"}]})");
  auto tops = Loader().BuildSceneDocument(doc, "fixture.json");
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_EQ(ProbeAt(*tops[0], "").label, "hooked");
  EXPECT_EQ(ProbeAt(*tops[1], "").label, "hooked");
  auto copy = Loader().BuildTemplate("Badge");
  EXPECT_EQ(ProbeAt(*copy, "").label, "hooked");
  // Three copies were built but the hook ran once: later copies come from the template as it was
  // rewritten on the first read.
  EXPECT_THAT(seen, ElementsAre("templates/Badge.json"));

  // A hook that trips over the template is a data fault of that template.
  Loader().SetTemplateHook(
      [](const std::string&, nlohmann::json& d) { (void)d.at("missing").get<int>(); });
  // Badge has been read already, so this also shows that a newly set hook applies to templates
  // used before it was set.
  try {
    Loader().BuildSceneDocument(doc, "fixture.json");
    ADD_FAILURE() << "expected a data error";
  } catch (const SceneDataError& e) {
    EXPECT_EQ(e.File(), "templates/Badge.json");
  }
}

// One row of the fault table. A row gives its input either as text in `document` or, when that is
// null, through `file`, which then serves as both the input and the file expected in the error.
struct ErrorCase {
  // Also becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  const char* document;            // a scene document, or null to read `file`
  const char* file;                // the file the error must name
  std::vector<std::string> place;  // fragments of Place()
  const char* reason;              // fragment of Reason()
};

// GoogleTest finds this by argument-dependent lookup and prints the case name with a failure,
// instead of the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

// SceneLoaderTest already derives from ::testing::Test, so only the parameter interface is added.
class SceneLoaderErrorTest : public SceneLoaderTest,
                             public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneLoaderErrorTest, NamesTheFileThePlaceAndTheReason) {
  const ErrorCase& c = GetParam();
  try {
    if (c.document != nullptr) {
      // The document is parsed here, so a row with bad JSON has to come from a file. The name
      // given is what the error must report for faults in the scene itself.
      Loader().BuildSceneDocument(nlohmann::json::parse(c.document), "fixture.json");
    } else {
      BuildFile(c.file);
    }
    // Reached only when nothing was thrown, so a build that succeeds fails the test.
    ADD_FAILURE() << "no error for " << c.name;
  } catch (const SceneDataError& e) {
    EXPECT_EQ(e.File(), c.file) << e.what();
    // Each fragment must occur somewhere in the place. An empty list, as for a missing scene file,
    // checks nothing about it.
    for (const auto& fragment : c.place)
      EXPECT_THAT(e.Place(), HasSubstr(fragment)) << e.what();
    EXPECT_THAT(e.Reason(), HasSubstr(c.reason)) << e.what();
  }
}

// A place is a path through the JSON, often followed by the object's path in the tree, as in
// "objects[0].children[0].colour" and "(/Canvas/Girl)". Faults inside a template name the
// template's file; faults in an instance's overrides or patches name the scene. The range cases
// sit just past a limit or far beyond it: 2147483648 is one more than a 32-bit int holds,
// 18446744073709551615 is the largest unsigned 64-bit value, and 1e39 is above the largest float,
// about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Faults, SceneLoaderErrorTest,
    ::testing::Values(
        ErrorCase{
            "UnknownType",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Nope"}]}]})",
            "fixture.json",
            {"objects[0].components[1].type", "(/A)"},
            "unknown type \"Nope\""},
        ErrorCase{
            "UnknownObjectField",
            R"({"objects": [{"name": "Canvas", "children": [{"name": "Girl", "colour": 1}]}]})",
            "fixture.json",
            {"objects[0].children[0].colour", "(/Canvas/Girl)"},
            "unknown field \"colour\""},
        ErrorCase{"UnknownComponentField",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sped": 1}]}]})",
                  "fixture.json",
                  {"objects[0].components[0].sped"},
                  "unknown field \"sped\" on Probe"},
        ErrorCase{"WrongFieldType",
                  R"({"objects": [{"name": "Canvas", "children": [{"name": "Girl",
                      "components": [{"type": "Probe", "speed": "fast"}]}]}]})",
                  "fixture.json",
                  {"objects[0].children[0].components[0].speed", "(/Canvas/Girl)"},
                  "wrong value type: expected number, got text"},
        ErrorCase{
            "FloatFieldOutOfRange",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1e39}]}]})",
            "fixture.json",
            {"objects[0].components[0].speed"},
            "number out of range"},
        ErrorCase{"IntFieldPast64BitsSigned",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                      "count": 18446744073709551615}]}]})",
                  "fixture.json",
                  {"objects[0].components[0].count"},
                  "int out of range"},
        ErrorCase{"ListOfIntsOutOfRange",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                      "numbers": [1, 2147483648]}]}]})",
                  "fixture.json",
                  {"objects[0].components[0].numbers"},
                  "int out of range"},
        ErrorCase{"SizeOutOfFloatRange",
                  R"({"objects": [{"name": "A", "size": [1e300, 10]}]})",
                  "fixture.json",
                  {"objects[0].size", "(/A)"},
                  "wrong value type: expected [x, y]"},
        ErrorCase{"ColourOutOfFloatRange",
                  R"({"objects": [{"name": "A", "components": [{"type": "Probe",
                      "tint": [1e300, 0, 0]}]}]})",
                  "fixture.json",
                  {"objects[0].components[0].tint"},
                  "expected a colour"},
        ErrorCase{"WrongObjectKeyType",
                  R"({"objects": [{"name": "A", "pos": [1]}]})",
                  "fixture.json",
                  {"objects[0].pos"},
                  "wrong value type: expected [x, y]"},
        ErrorCase{"MissingName",
                  R"({"objects": [{"name": "A"}, {"tag": "x"}]})",
                  "fixture.json",
                  {"objects[1]"},
                  "missing field \"name\""},
        ErrorCase{
            "PersistentChild",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "persistent": true}]}]})",
            "fixture.json",
            {"objects[0].children[0].persistent"},
            "top-level"},
        ErrorCase{"DanglingAbsolute",
                  R"({"objects": [{"name": "Canvas", "components": [{"type": "Probe",
                      "target": "/Canvas/Nope"}]}]})",
                  "fixture.json",
                  {"objects[0].components[0].target", "(/Canvas)"},
                  "dangling reference: \"/Canvas/Nope\""},
        ErrorCase{"DanglingAboveTop",
                  R"({"objects": [{"name": "Canvas", "components": [{"type": "Probe",
                      "targets": ["/Canvas", "../X"]}]}]})",
                  "fixture.json",
                  {"objects[0].components[0].targets"},
                  "dangling reference: \"../X\""},
        ErrorCase{"BadChildIndex",
                  R"({"objects": [{"name": "Canvas", "children": [{"name": "Girl"}],
                      "components": [{"type": "Probe", "target": "#7"}]}]})",
                  "fixture.json",
                  {"objects[0].components[0].target"},
                  "bad child index 7"},
        ErrorCase{"MissingComponentOnReference",
                  R"({"objects": [{"name": "A", "children": [{"name": "Empty"}],
                      "components": [{"type": "Probe", "peer": "Empty"}]}]})",
                  "fixture.json",
                  {"objects[0].components[0].peer"},
                  "dangling reference"},
        ErrorCase{"BadSceneJson", nullptr, "scenes/broken.json", {"line 2"}, "bad JSON"},
        ErrorCase{"MissingSceneFile", nullptr, "scenes/absent.json", {}, "cannot read"},
        ErrorCase{"MissingTemplate",
                  R"({"objects": [{"name": "A", "children": [{"template": "Ghost"}]}]})",
                  "fixture.json",
                  {"objects[0].children[0].template"},
                  "missing template \"Ghost\""},
        ErrorCase{"TemplateCycle",
                  R"({"objects": [{"template": "CycleA"}]})",
                  "templates/CycleB.json",
                  {"template"},
                  "template cycle: CycleA -> CycleB -> CycleA"},
        ErrorCase{"BadTemplateJson",
                  R"({"objects": [{"template": "Broken"}]})",
                  "templates/Broken.json",
                  {"line 3"},
                  "bad JSON"},
        ErrorCase{"FaultInsideTemplate",
                  R"({"objects": [{"name": "Holder", "children": [{"template": "BadProbe"}]}]})",
                  "templates/BadProbe.json",
                  {"children[0].components[0].speed", "(/Holder/BadProbe/Inner)"},
                  "wrong value type: expected number"},
        ErrorCase{"OverrideFaultNamesTheScene",
                  R"({"objects": [{"name": "X"}, {"template": "FailAnim", "pos": "left"}]})",
                  "fixture.json",
                  {"objects[1].pos", "(/FailAnim)"},
                  "wrong value type: expected [x, y]"},
        ErrorCase{"PatchedFieldFault",
                  R"({"objects": [{"template": "FailAnim",
                      "set": {"Girl/Idle": {"Probe#1": {"speed": true}}}}]})",
                  "fixture.json",
                  {"objects[0].set[\"Girl/Idle\"].Probe#1.speed", "(/FailAnim/Girl/Idle)"},
                  "wrong value type: expected number, got bool"},
        ErrorCase{
            "PatchPathDangling",
            R"({"objects": [{"template": "FailAnim", "set": {"Girl/Nope": {"active": false}}}]})",
            "fixture.json",
            {"objects[0].set[\"Girl/Nope\"]"},
            "dangling reference: no object at \"Girl/Nope\""},
        ErrorCase{"PatchChildIndex",
                  R"({"objects": [{"template": "FailAnim", "set": {"Girl/#7": {}}}]})",
                  "fixture.json",
                  {"objects[0].set[\"Girl/#7\"]"},
                  "bad child index 7 at \"Girl/#7\""},
        ErrorCase{
            "PatchMissingComponent",
            R"({"objects": [{"template": "FailAnim", "set": {"Girl/Idle": {"Probe#2": {}}}}]})",
            "fixture.json",
            {"objects[0].set[\"Girl/Idle\"].Probe#2"},
            "dangling reference: no component \"Probe#2\""},
        ErrorCase{"ChildrenReplacedUnderAPatch",
                  R"({"objects": [{"template": "FailAnim", "children": [{"name": "Only"}],
                      "set": {"Girl": {"active": false}}}]})",
                  "fixture.json",
                  {"objects[0].children"},
                  "\"children\" replaces an object that objects[0].set[\"Girl\"] patches"},
        ErrorCase{"PatchUnknownKey",
                  R"({"objects": [{"template": "FailAnim", "set": {"Girl": {"activ": false}}}]})",
                  "fixture.json",
                  {"objects[0].set[\"Girl\"].activ"},
                  "unknown field \"activ\""}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, EngineKeepsTheSceneWhenTheNextOneIsBroken) {
  ASSERT_TRUE(engine_->LoadSceneDocument(nlohmann::json::parse(R"({"objects": [
    {"name": "Manager", "persistent": true},
    {"name": "Canvas", "components": [{"type": "Probe"}]}]})"),
                                         "first.json"));
  ASSERT_EQ(engine_->PersistentRoots().size(), 1u);
  // Loading through the engine attaches the tree, so Awake has run, and exactly once.
  EXPECT_EQ(ProbeAt(*engine_->FindPath("/Canvas"), "").awakes, 1);

  // The new document fails while it is being built, and the current scene must still be there
  // afterwards. This holds only if the old scene is removed after the new one has been built in
  // full.
  EXPECT_FALSE(engine_->LoadSceneDocument(
      nlohmann::json::parse(
          R"({"objects": [{"name": "Other", "components": [{"type": "Nope"}]}]})"),
      "second.json"));
  EXPECT_NE(engine_->FindPath("/Canvas"), nullptr);
  EXPECT_EQ(engine_->FindPath("/Other"), nullptr);
  EXPECT_TRUE(engine_->GetLog().Contains("second.json"));
  EXPECT_TRUE(engine_->GetLog().Contains("objects[0].components[0].type"));

  // A later scene reaches the kept object by its absolute path.
  ASSERT_TRUE(engine_->LoadSceneDocument(nlohmann::json::parse(R"({"objects": [
    {"name": "Hud", "components": [{"type": "Probe", "target": "/Manager"}]}]})"),
                                         "third.json"));
  // A load that succeeds does replace the scene: Canvas goes, while the persistent Manager stays.
  EXPECT_EQ(engine_->FindPath("/Canvas"), nullptr);
  // Manager is not in the third document, so the absolute path was resolved among the objects
  // already live.
  EXPECT_EQ(ProbeAt(*engine_->FindPath("/Hud"), "").target.Get(), engine_->PersistentRoots()[0]);
}

// --- the scene list ---------------------------------------------------------

TEST(SceneListTest, ReadsEntriesAndExpandsRangesInOrder) {
  // The file holds single entries and a range. The range becomes one entry per number, in its
  // place in the list.
  const SceneList list = SceneList::Load(kAssets / "scenes.json");
  ASSERT_EQ(list.Count(), 5);
  std::vector<std::string> names;
  for (const auto& e : list.Entries())
    names.push_back(e.name);
  EXPECT_THAT(names, ElementsAre("Splash", "Level1", "Level2", "Level3", "Loop"));
  // An index is the position after expansion: Level2 gets 2 because Splash and Level1 come before
  // it.
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_EQ(list.At(i)->index, i);

  const SceneEntry* level2 = list.Named("Level2");
  ASSERT_NE(level2, nullptr);
  EXPECT_EQ(level2->index, 2);
  EXPECT_EQ(level2->file, "scenes/level.json");
  EXPECT_EQ(level2->params.at("level"), 2);  // exactly "{i}": the integer
  EXPECT_EQ(level2->params.at("title"), "Level 2 of 3");
  // Placeholders are also filled inside nested lists. "row2" is text with the number put in, while
  // 5 is still a number.
  EXPECT_EQ(level2->params.at("tags"), nlohmann::json::parse(R"(["row2", 5])"));
  // An entry without params gets an empty object, not null, so a lookup in it behaves the same for
  // each entry.
  EXPECT_EQ(list.At(0)->params, nlohmann::json::object());
  EXPECT_EQ(list.Named("Loop")->params.at("level"), 0);
  // An index outside the list, on either side, or an unknown name gives null instead of an error.
  EXPECT_EQ(list.At(5), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);
  EXPECT_EQ(list.Named("Level4"), nullptr);
}

TEST(SceneListTest, FaultsNameTheEntry) {
  struct Case {
    const char* document;
    const char* place;
    const char* reason;
  };
  // Names must be unique after ranges are expanded. In the second case the range 1 to 3 makes
  // Level1 without trouble and then clashes at Level2, so the place adds "(i = 2)" to say which
  // number failed. A range must hold two numbers in rising order: [3, 1] is a bad range, [1] a
  // wrong type.
  const Case cases[] = {
      {R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "A", "file": "b.json"}]})",
       "scenes[1]", "duplicate name \"A\""},
      {R"({"scenes": [{"name": "Level2", "file": "a.json"},
                      {"range": [1, 3], "name": "Level{i}", "file": "l.json"}]})",
       "scenes[1] (i = 2)", "duplicate name \"Level2\""},
      {R"({"scenes": [{"name": "A"}]})", "scenes[0]", "missing field \"file\""},
      {R"({"scenes": [{"file": "a.json"}]})", "scenes[0]", "missing field \"name\""},
      {R"({"scenes": [{"name": 3, "file": "a.json"}]})", "scenes[0].name",
       "wrong value type: expected text"},
      {R"({"scenes": [{"name": "A", "file": "a.json", "params": [1]}]})", "scenes[0].params",
       "wrong value type: expected an object"},
      {R"({"scenes": [{"name": "A", "file": "a.json", "scene": 1}]})", "scenes[0]",
       "unknown field \"scene\""},
      {R"({"scenes": [{"range": [3, 1], "name": "L{i}", "file": "l.json"}]})", "scenes[0].range",
       "bad range"},
      {R"({"scenes": [{"range": [1], "name": "L{i}", "file": "l.json"}]})", "scenes[0].range",
       "wrong value type"},
      {R"({"scenes": {}})", "scenes", "wrong value type: expected a list"},
  };
  for (const auto& c : cases) {
    try {
      SceneList::FromJson(nlohmann::json::parse(c.document), "scenes.json");
      ADD_FAILURE() << "no error for " << c.document;
    } catch (const SceneDataError& e) {
      EXPECT_EQ(e.File(), "scenes.json");
      // The place is compared whole here; only the reason is matched by a fragment.
      EXPECT_EQ(e.Place(), c.place) << e.what();
      EXPECT_THAT(e.Reason(), HasSubstr(c.reason)) << e.what();
    }
  }
}

TEST(SceneListTest, BadJsonNamesTheLine) {
  test::TempDir dir;
  const auto file = dir.Path() / "scenes.json";
  // The comma between "A" and "file" is left out on the second line of the text, where the parser
  // stops.
  std::ofstream(file) << "{\"scenes\": [\n  {\"name\": \"A\" \"file\": \"a.json\"}\n]}\n";
  try {
    SceneList::Load(file);
    ADD_FAILURE() << "expected a data error";
  } catch (const SceneDataError& e) {
    // Load reports the path it was given, here a full one, unlike the loader's names relative to
    // the assets folder.
    EXPECT_EQ(e.File(), file.string());
    EXPECT_THAT(e.Place(), HasSubstr("line 2"));
    EXPECT_THAT(e.Reason(), HasSubstr("bad JSON"));
  }
}

TEST_F(SceneLoaderTest, ARepeatedEntryStandsForOneCopyPerRowOfItsTable) {
  // "repeat" names a table file, with the list inside it after "#", or holds the rows directly.
  // Each row makes one copy of the entry with its {field} placeholders filled in, and this works
  // together with a template, "components+" and "set".
  auto tops = Loader().BuildSceneDocument(nlohmann::json::parse(R"({"objects": [
    {"name": "Shop", "children": [
      {"name": "Sign"},
      {"repeat": "content/shelf.json#goods", "template": "Badge", "name": "Good_{key}",
       "pos": ["{x}", 0], "components+": [{"type": "Probe", "label": "{key} for {price}",
                                           "count": "{price}"}],
       "set": {"Star": {"tag": "star{index}"}}},
      {"repeat": [{"n": 7}], "name": "Inline{n}"},
      {"name": "Till"}]}]})"),
                                          "shop.json");
  ASSERT_EQ(tops.size(), 1u);
  ViewObject& shop = *tops[0];
  std::vector<std::string> names;
  for (int i = 0; i < shop.ChildCount(); ++i)
    names.push_back(shop.Child(i)->Name());
  // The copies take the place of the repeated entry, in row order, so Sign stays first and Till
  // last.
  EXPECT_THAT(names, ElementsAre("Sign", "Good_pool", "Good_swing", "Inline7", "Till"));
  ViewObject* swing = shop.Find("Good_swing");
  ASSERT_NE(swing, nullptr);
  // The row gives x as a number, and the filled-in value still passes as part of a position.
  EXPECT_EQ(swing->localPosition, (Vec2{100, 0}));
  // The Probe at index 1 is the one added by "components+"; index 0 is the template's. Inside a
  // longer text, the number 250 is written out as text.
  EXPECT_EQ(ProbeAt(*swing, "", 1).label, "swing for 250");
  EXPECT_EQ(ProbeAt(*swing, "", 1).count, 250) << "a whole {field} keeps its number";
  EXPECT_EQ(ProbeAt(*swing, "", 0).label, "badge") << "the template's own part";
  // {index} counts rows from 0, so swing, the second row, gets "star1".
  EXPECT_EQ(swing->Find("Star")->Tag(), "star1");
}

TEST_F(SceneLoaderTest, ARepeatFaultNamesTheFileThePlaceAndTheRow) {
  // `repeat` is raw JSON text, quotes included, so that a row can also give something other than a
  // string, such as 5.
  struct Case {
    const char* repeat;
    const char* message;
  };
  // The first case names the file without "#goods" and fails on a field missing from row 0. The
  // others fail before any row is used: no such file, no such list in the file, a path that leaves
  // the assets folder, and a value that is neither text nor list.
  const Case cases[] = {
      {R"("content/shelf.json")",
       "objects[0].children[0]: row 0 of content/shelf.json has no field \"price\""},
      {R"("content/missing.json")", "content/missing.json"},
      {R"("content/shelf.json#nothing")", "content/shelf.json: nothing: expected a list of rows"},
      {R"("../scenes.json")", "is no table of the assets folder"},
      {R"(5)", "\"repeat\" takes a table file or a list of rows"},
  };
  for (const Case& c : cases) {
    // Adds the row's text to any failure below, since all cases share the same check lines.
    SCOPED_TRACE(c.repeat);
    const std::string doc =
        std::string(R"({"objects": [{"name": "Shop", "children": [{"repeat": )") + c.repeat +
        R"(, "name": "G{key}", "pos": ["{price}", 0]}]}]})";
    try {
      Loader().BuildSceneDocument(nlohmann::json::parse(doc), "shop.json");
      ADD_FAILURE() << "built";
    } catch (const SceneDataError& e) {
      // The whole message is searched, because the fragments mix file, place and reason.
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

}  // namespace
}  // namespace fenomen
