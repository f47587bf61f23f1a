/*
 * Holds the level table, the scenes built from it and the way they play to one contract. The JSON
 * is read here a second time without the game's loader and compared with what LevelContent, the
 * scene loader and the level hook make of it. After that a headless engine plays the scenes: a
 * test starts a scene by its index, clicks objects by path, steps time and looks at the objects
 * and at the stored preferences. The fixture loads the scene list and the table on first use, so
 * tests reach them through Scenes() and Content().
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "level/CustomUI.h"
#include "level/FenomenManager.h"
#include "level/LevelChoice.h"
#include "level/LevelContent.h"
#include "level/LevelSceneHook.h"
#include "level/LiveManager.h"
#include "platform/core/Animator.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Image.h"
#include "platform/core/InputField.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Text.h"
#include "platform/core/Utf8.h"
#include "platform/core/ViewObject.h"
#include "support/TestGame.h"
#include "wardrobe/Heroine.h"

namespace fenomen {
namespace {

using ::testing::HasSubstr;

// The macro has to be defined as a string before this point. Holding it as a path lets the readers
// below append folders with the / operator.
const std::filesystem::path kAssets = FENOMEN_ASSETS_DIR;

// The table as a designer wrote it, read without the game's loader, so the
// checks below do not lean on the code they are meant to back up.
nlohmann::json RawTable() {
  // The stream is not checked here: with the file missing, parse gets no input and throws, which
  // fails the calling test.
  std::ifstream in(kAssets / "content" / "levels.json");
  return nlohmann::json::parse(in);
}

nlohmann::json RawLooks() {
  std::ifstream in(kAssets / "content" / "looks.json");
  return nlohmann::json::parse(in);
}

// The pictures of the garments of an outfit as the tables write it (a look's
// name or a list of garments), as the sprites that show them.
std::set<std::string> GarmentArt(const nlohmann::json& looks, const nlohmann::json& outfit) {
  // A name that matches no look stays a string, and worn[0] below then throws. An unknown look
  // therefore fails the test instead of giving an empty set that would match any rig.
  nlohmann::json wear = outfit;
  if (outfit.is_string()) {
    for (const auto& look : looks.at("looks")) {
      if (look.at("name") == outfit) wear = look.at("wear");
    }
  }
  std::set<std::string> art;
  // An entry is a list that starts with the garment's name. A colour after it plays no part here,
  // because the result names pictures and not their tint.
  for (const auto& worn : wear) {
    for (const auto& [part, value] :
         looks.at("garments").at(worn[0].get<std::string>()).at("parts").items()) {
      // A part is written either as the picture's name or as a list that starts with it. With the
      // art folder "art/x" and the part "hat", the entry becomes "svg:art/x/hat.svg", the form in
      // which Image keeps its sprite.
      const std::string name =
          value.is_string() ? value.get<std::string>() : value[0].get<std::string>();
      art.insert("svg:" + looks.at("art").get<std::string>() + "/" + name + ".svg");
    }
  }
  return art;
}

// Every object of a built tree, parents before children.
void Walk(ViewObject& object, const std::function<void(ViewObject&)>& visit) {
  // The visitor runs while the child lists above it are being iterated, so it must only look at
  // the tree and not add or remove objects.
  visit(object);
  for (const auto& child : object.Children())
    Walk(*child, visit);
}

// Walk has no early exit, so the null test is what keeps the first match in parents-first order.
// Hidden objects are found too, since Walk does not ask whether an object is active.
ViewObject* FindTagged(ViewObject& root, const std::string& tag) {
  ViewObject* found = nullptr;
  Walk(root, [&](ViewObject& o) {
    if (found == nullptr && o.CompareTag(tag)) found = &o;
  });
  return found;
}

// Looks at the object's own switch and then at that of each ancestor up to the root, so one hidden
// holder anywhere above makes the answer false.
bool ActiveUpTo(const ViewObject& object) {
  for (const ViewObject* o = &object; o != nullptr; o = o->Parent()) {
    if (!o->ActiveSelf()) return false;
  }
  return true;
}

// Searches the whole click list, because hiding may be one call among several. The target is
// compared by identity, so a call that hides some other object, even a parent of the panel, does
// not count.
bool HidesOnClick(const Button& button, const ViewObject& panel) {
  return std::any_of(button.onClick.begin(), button.onClick.end(), [&](const Call& c) {
    if (c.target.Get() != &panel) return false;
    // The beggar's panel closes itself, asking for an interstitial on its way.
    if (c.op == "BeggerMan.CloseAndAdOpen") return true;
    // The dressing panels close themselves, storing what she chose.
    if (c.op == "BarberShop.PanelClose" || c.op == "BarberShop.PanelCloseShower" ||
        c.op == "ClotheChange.ClosePanel") {
      return true;
    }
    // The type has to be asked first: std::get throws when the argument holds something other than
    // an int. SetActive with 1 opens a panel, so the value must be 0.
    return c.op == "SetActive" && std::holds_alternative<int>(c.arg) && std::get<int>(c.arg) == 0;
  });
}

// A button inside `panel` that hides it: the way back to the choice. One on
// screen comes first (a panel's "Done" waits hidden for its animation).
const Button* CloseButtonOf(ViewObject& panel) {
  // Keeps two candidates in one pass: the first closing button at all, and the first that is
  // visible now. In a tree where the panel itself is still hidden no button is visible, so the
  // answer falls back to the first one.
  const Button* found = nullptr;
  const Button* shown = nullptr;
  Walk(panel, [&](ViewObject& o) {
    const Button* b = o.Get<Button>();
    if (b == nullptr || !HidesOnClick(*b, panel)) return;
    if (found == nullptr) found = b;
    if (shown == nullptr && o.ActiveInHierarchy()) shown = b;
  });
  return shown != nullptr ? shown : found;
}

// The pictures a rig shows: the sprites of its images that are switched on,
// up to the rig.
std::set<std::string> WornArt(ViewObject& rig) {
  // Walk does not fit here, because a hidden object has to take its whole subtree out of the
  // result, and Walk would go on into its children.
  std::set<std::string> art;
  std::function<void(ViewObject&)> visit = [&](ViewObject& o) {
    // The rig's own switch is ignored, so that an outfit which is not on show yet can be read as
    // well.
    if (!o.ActiveSelf() && &o != &rig) return;
    if (const Image* image = o.Get<Image>(); image != nullptr && image->Kind() == SpriteKind::Svg)
      art.insert(image->sprite);
    for (const auto& child : o.Children())
      visit(*child);
  };
  visit(rig);
  return art;
}

// What a rig wears as a player sees it: each switched-on picture below its
// head's faces, by its place in the rig, with its colour.
std::set<std::string> Wears(ViewObject& rig) {
  // The place is part of each entry, so the same picture worn in two places gives two entries,
  // where WornArt would merge them into one. A recoloured garment gives a different entry too.
  std::set<std::string> shown;
  std::function<void(ViewObject&, const std::string&)> visit = [&](ViewObject& o,
                                                                   const std::string& place) {
    if (!o.ActiveSelf() && &o != &rig) return;
    if (o.Name() == "Faces") return;  // her face answers the outcome; the clothes are compared
    if (const Image* image = o.Get<Image>(); image != nullptr && image->Kind() == SpriteKind::Svg) {
      const Color& c = image->color;
      // Two decimals keep tiny float differences from counting as another colour.
      shown.insert(fmt::format("{} {} {:.2f} {:.2f} {:.2f}", place, std::string(image->sprite), c.r,
                               c.g, c.b));
    }
    for (const auto& child : o.Children())
      visit(*child, place + "/" + child->Name());
  };
  // The place starts empty and not with the rig's name. Idle and Clothes thus give equal strings
  // for equal parts, and their sets can be compared directly.
  visit(rig, "");
  return shown;
}

// Compares the operation's name and ignores target and argument, so it tells that the call is
// wired up but not what it acts on.
bool CallsOp(const Button& button, const std::string& op) {
  return std::any_of(button.onClick.begin(), button.onClick.end(),
                     [&](const Call& c) { return c.op == op; });
}

// The game's registry over the real assets, with the level hook installed as
// the game installs it. One fixed step per frame.
class LevelContentTest : public ::testing::Test {
 protected:
  LevelContentTest() : game_(Options()) {}
  // Static, because the constructor calls it to build game_, before the members exist.
  static test::TestGameOptions Options() {
    test::TestGameOptions options;
    options.assetsDir = kAssets;
    options.frameSeconds = Time::kFixedStep;
    options.setUpGame = true;
    return options;
  }

  Engine& GetEngine() { return game_.GetEngine(); }
  HeadlessDriver& Driver() { return game_.Driver(); }

  // The list is loaded on the first request and reused afterwards. A non-fatal EXPECT is used
  // because ASSERT needs a function that returns void.
  const SceneList& Scenes() {
    if (GetEngine().SceneCount() == 0) {
      EXPECT_TRUE(GetEngine().LoadSceneList(kAssets / "scenes.json"));
    }
    return GetEngine().Scenes();
  }
  // Picks the entries by their "level" parameter and not by name, which leaves out the splash, the
  // intro and the tutorial house. The pointers lead into the engine's scene list, so they must not
  // outlive it.
  std::vector<const SceneEntry*> LevelEntries() {
    std::vector<const SceneEntry*> levels;
    for (const SceneEntry& e : Scenes().Entries()) {
      if (e.params.is_object() && e.params.contains("level")) levels.push_back(&e);
    }
    return levels;
  }
  // Parsed once per test, as googletest builds a new fixture for each one. Rows handed out by
  // reference stay valid until the test ends.
  const LevelContent& Content() {
    if (!content_) content_ = LevelContent::Load(kAssets);
    return *content_;
  }
  // Goes from the level number to the scene's index through the parameters, so callers need not
  // assume that the two are equal. The -1 comes with a recorded failure.
  int IndexOfLevel(int level) {
    for (const SceneEntry* e : LevelEntries()) {
      if (e->params["level"] == level) return e->index;
    }
    ADD_FAILURE() << "no scene for level " << level;
    return -1;
  }

  // Starts the scene and runs its first frame (the manager's start).
  void Begin(int index) {
    // A failing ASSERT leaves this helper but not the test that called it; the failure is still
    // recorded.
    ASSERT_TRUE(Driver().Start(index)) << "scene " << index;
    Driver().StepFrames(1);
  }
  // Child `index` of the object with that tag, or null.
  ViewObject* TaggedChild(const std::string& tag, int index) {
    // Null stands for both a missing holder and a missing child, so callers check the result
    // before they use it.
    ViewObject* o = GetEngine().FindWithTag(tag);
    return o != nullptr ? o->Child(index) : nullptr;
  }
  // The choice button of one side ("Left" / "Right") by its path.
  std::string ChoicePath(bool rightSide) {
    return rightSide ? "/Canvas/GameUIHolder/ChoiceArea/RightSlot/Right"
                     : "/Canvas/GameUIHolder/ChoiceArea/LeftSlot/Left";
  }
  // The first row in the early levels (no leaderboard) without a panel at
  // its start whose wrong choice is of that kind.
  const LevelContent::Row& PlainRow(bool wrongIsOutfit) {
    // Takes the first match in table order, so a test plays the same level on each run. Levels 3
    // to 14 qualify, 2 and 15 do not, and a level with a panel is left out because its panel would
    // have to be closed before the choice.
    for (const auto& row : Content().Rows()) {
      if (row.level >= 3 && row.level < 15 && !row.panel && row.wrongIsOutfit == wrongIsOutfit)
        return row;
    }
    ADD_FAILURE() << "no plain early level of that kind";
    // The return type is a reference, so some row has to be handed back; the failure recorded
    // above already marks the test.
    return Content().Rows().front();
  }

  test::TestGame game_;
  // Empty until the first call of Content().
  std::optional<LevelContent> content_;
};

// --- the content table ------------------------------------------------------

TEST_F(LevelContentTest, TableHasOneRowPerLevelSceneAndReadsAtAGlance) {
  // rows refers into this value, so the table has to stay a named local for as long as the rows
  // are read.
  const nlohmann::json table = RawTable();
  const nlohmann::json& rows = table.at("levels");
  ASSERT_EQ(rows.size(), 117u);

  std::set<int> levels;
  std::set<std::string> situations;
  for (const auto& row : rows) {
    const int level = row.at("level").get<int>();
    SCOPED_TRACE(level);
    levels.insert(level);
    std::string situation = row.at("situation").get<std::string>();
    // The limit counts code points and not bytes: "ã" takes two bytes in UTF-8 but uses up one of
    // the 60 places.
    EXPECT_LE(utf8::CountCodePoints(situation), 60u) << situation;
    // Lower case first, so that two situations that differ only in capitals count as the same. The
    // lambda takes an unsigned char because tolower is undefined for the negative values that
    // bytes past ASCII can have in a plain char.
    std::transform(situation.begin(), situation.end(), situation.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_TRUE(situations.insert(situation).second) << "situation used twice: " << situation;

    const nlohmann::json& left = row.at("choices").at("left");
    const nlohmann::json& right = row.at("choices").at("right");
    for (const auto* choice : {&left, &right}) {
      const std::string label = choice->at("label").get<std::string>();
      EXPECT_FALSE(label.empty());
      EXPECT_LE(utf8::CountCodePoints(label), 18u) << label;
    }
    EXPECT_NE(left.at("label"), right.at("label"));
    EXPECT_THAT(row.at("right").get<std::string>(), ::testing::AnyOf("left", "right"));
    EXPECT_THAT(row.at("wrong").get<std::string>(), ::testing::AnyOf("outfit", "fail"));
    // Works in both directions: a level with the wrong kind "outfit" must name one, and a level
    // that plainly fails must not carry one.
    EXPECT_EQ(row.contains("wrongOutfit"), row.at("wrong") == "outfit");
    const std::size_t scenery = row.at("scenery").size();
    EXPECT_GE(scenery, 2u);
    EXPECT_LE(scenery, 3u);
  }
  // Smallest 1, largest 117 and 117 distinct values together leave no room for a gap or a
  // duplicate.
  EXPECT_EQ(*levels.begin(), 1);
  EXPECT_EQ(*levels.rbegin(), 117);
  EXPECT_EQ(levels.size(), 117u);

  // Each scene entry with a level has its row, and each row its scene.
  std::set<int> scenes;
  for (const SceneEntry* e : LevelEntries())
    scenes.insert(e->params["level"].get<int>());
  EXPECT_EQ(scenes, levels);
}

TEST_F(LevelContentTest, BothSidesAndBothWrongKindsAreUsedWithoutAPattern) {
  const nlohmann::json table = RawTable();
  const nlohmann::json& rows = table.at("levels");
  // One letter per row in table order, R or L for the side of the right answer. Order matters for
  // the patterns searched below.
  std::string sides;
  int outfits = 0;
  // Counts each row whose wrong kind is not "outfit", so a misspelt kind would land here; the test
  // above is the one that checks the spelling.
  int fails = 0;
  for (const auto& row : rows) {
    sides += row.at("right") == "right" ? 'R' : 'L';
    (row.at("wrong") == "outfit" ? outfits : fails) += 1;
  }
  const double rightShare =
      static_cast<double>(std::count(sides.begin(), sides.end(), 'R')) / sides.size();
  // With 117 rows this allows 47 to 70 right answers on the right-hand side, since 0.4 of them is
  // 46.8 and 0.6 is 70.2.
  EXPECT_GE(rightShare, 0.4) << sides;
  EXPECT_LE(rightShare, 0.6) << sides;
  EXPECT_GE(outfits, 20);
  EXPECT_GE(fails, 20);
  // No long run on one side and no plain alternation a player could learn.
  EXPECT_EQ(sides.find("RRRRR"), std::string::npos) << sides;
  EXPECT_EQ(sides.find("LLLLL"), std::string::npos) << sides;
  // Four in a row on one side still pass and five do not; for alternation seven letters pass and
  // eight do not. Each pattern is searched in both forms, as a run can start on either side.
  EXPECT_EQ(sides.find("RLRLRLRL"), std::string::npos) << sides;
  EXPECT_EQ(sides.find("LRLRLRLR"), std::string::npos) << sides;
}

// A live stream's column with its rival's handle and the side of its second
// question.
nlohmann::json Live(const std::string& handle, const std::string& right) {
  // A braced list becomes a JSON object when each of its elements is a pair that starts with a
  // string, which is why the nesting looks one level deeper than the JSON it stands for. Handle
  // and side are parameters because the cases below break those two.
  return {{"rival", {{"handle", handle}, {"emoji", "🧔"}}},
          {"second",
           {{"situation", "Round two"},
            {"choices",
             {{"left", {{"emoji", "🍬"}, {"label", "Candy"}}},
              {"right", {{"emoji", "💃"}, {"label", "Dance"}}}}},
            {"right", right}}}};
}

// A broken row is reported against the table, its row and its field, the way
// scene data reports its faults.
TEST(LevelContentErrors, AFaultNamesTheTableTheRowAndTheField) {
  // The base for the cases below, each of which changes one value in a copy of it. It uses the
  // optional forms too: a garment with and without a colour, a prop with and without a size, and a
  // wrong outfit given by a look's name.
  const nlohmann::json good = nlohmann::json::parse(R"({
    "level": 4, "situation": "Snow day", "background": "#e6f4ff",
    "scenery": [{"emoji": "⛄", "pos": [-380, 20]}, {"emoji": "❄️", "pos": [370, 170], "size": 180}],
    "choices": {"left": {"emoji": "🧤", "label": "Snow gear"},
                "right": {"emoji": "🩴", "label": "Flip-flops"}},
    "right": "left", "wrong": "outfit",
    "outfit": [["puffer", "#4fa3e0"], ["snow_pants"], ["beanie", "#ffffff"]],
    "wrongOutfit": "Bunny"
  })");
  // The unchanged row has to load first. Otherwise an error in a case below could come from the
  // row itself and not from the value that the case changed.
  ASSERT_NO_THROW(LevelContent::FromJson({{"levels", {good}}}, "content/levels.json"));
  nlohmann::json live = good;
  // The same base check for a row with a live stream, which the "/live" cases rely on.
  live["live"] = Live("@bradley", "right");
  ASSERT_NO_THROW(LevelContent::FromJson({{"levels", {live}}}, "content/levels.json"));

  struct Case {
    std::string pointer;  // JSON pointer into the row
    nlohmann::json value;
    // The expected place: the row's position in the table, the path to the field, and the level
    // number in brackets.
    std::string place;
    std::string reason;
  };
  // The positions read levels[1] because a valid row stands before the broken one. The long text
  // has 61 characters against 60, the long label 20 against 18. Setting "wrong" to "fail" leaves
  // the row's wrongOutfit in place, so the error is expected at that field and not at "wrong".
  const std::vector<Case> cases = {
      {"/situation", std::string(61, 'a'), "levels[1].situation (level 4)", "at most 60"},
      {"/choices/left/label", "A label far too long", "levels[1].choices.left.label (level 4)",
       "at most 18"},
      {"/choices/right/emoji", "flip flop", "levels[1].choices.right.emoji (level 4)",
       "not an emoji"},
      {"/right", "middle", "levels[1].right (level 4)", "expected \"left\" or \"right\""},
      {"/wrong", "bad", "levels[1].wrong (level 4)", "\"outfit\" or \"fail\""},
      {"/background", "pink", "levels[1].background (level 4)", "colour"},
      {"/outfit/0/1", "#12", "levels[1].outfit[0][1] (level 4)", "colour"},
      {"/outfit/1", {}, "levels[1].outfit[1] (level 4)", "expected [\"garment\""},
      {"/wrongOutfit", 5, "levels[1].wrongOutfit (level 4)", "a look's name or a list"},
      {"/scenery/1/pos", {1}, "levels[1].scenery[1].pos (level 4)", "[x, y]"},
      {"/scenery", nlohmann::json::array(), "levels[1].scenery (level 4)", "2 to 3"},
      {"/wrong", "fail", "levels[1].wrongOutfit (level 4)", "only a level whose wrong"},
      {"/choices/left/colour", "#fff", "levels[1].choices.left.colour (level 4)", "unknown field"},
      {"/level", 1, "levels[1].level (level 1)", "a second row"},
      {"/live", Live("bradley", "right"), "levels[1].live.rival.handle (level 4)", "starts with @"},
      {"/live", Live("@bradley", "up"), "levels[1].live.second.right (level 4)",
       "expected \"left\" or \"right\""},
      {"/live/second/choices/left/label", "A label far too long",
       "levels[1].live.second.choices.left.label (level 4)", "at most 18"},
  };
  // A valid row for another level, placed in front, so that a reported position of 1 shows that
  // the row is really counted. It also holds level 1, which the "/level" case collides with.
  nlohmann::json other = good;
  other["level"] = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json row = good;
    // These pointers lead into a live column that the base row lacks, so one is added first. The
    // slash at the end matters: the plain "/live" cases bring a whole column of their own.
    if (c.pointer.starts_with("/live/")) row["live"] = Live("@bradley", "right");
    // Indexing a non-const value by pointer creates a missing last member. That is how the
    // "colour" case adds an unknown field with the same line that overwrites known ones.
    row[nlohmann::json::json_pointer(c.pointer)] = c.value;
    // Caught by hand and not with EXPECT_THROW, because file, place and reason are checked and not
    // just the type. The failure after the call is reached when nothing was thrown.
    try {
      LevelContent::FromJson({{"levels", {other, row}}}, "content/levels.json");
      ADD_FAILURE() << "no error";
    } catch (const SceneDataError& e) {
      EXPECT_EQ(e.File(), "content/levels.json");
      EXPECT_EQ(e.Place(), c.place);
      EXPECT_THAT(e.Reason(), HasSubstr(c.reason));
    }
  }

  // A field that is absent cannot be written as a pointer and a value, so it gets its own run. The
  // row stands alone here, hence levels[0].
  nlohmann::json missing = good;
  missing["choices"].erase("right");
  try {
    LevelContent::FromJson({{"levels", {missing}}}, "content/levels.json");
    ADD_FAILURE() << "no error";
  } catch (const SceneDataError& e) {
    EXPECT_EQ(e.Place(), "levels[0].choices.right (level 4)");
    EXPECT_THAT(e.Reason(), HasSubstr("missing field"));
  }
}

TEST_F(LevelContentTest, ALevelWithoutARowIsADataErrorOfTheTable) {
  // The entry names an existing scene document and a level beyond the table's 117 rows. The fault
  // therefore lies with the table, and the error must name that file and not the scene's.
  SceneEntry entry{200, "Level200", "scenes/level.json", {{"level", 200}}};
  try {
    GetEngine().Loader().BuildScene(entry);
    ADD_FAILURE() << "no error";
  } catch (const SceneDataError& e) {
    EXPECT_EQ(e.File(), "content/levels.json");
    EXPECT_THAT(e.Reason(), HasSubstr("no row for level 200"));
  }
  // A level document without the canvas to fill names the scene file.
  LevelSceneHook hook(kAssets);
  // Level 7 has its row, so what is left to complain about is the document, whose one object is a
  // bare Canvas.
  nlohmann::json bare = {{"objects", {{{"name", "Canvas"}}}}};
  try {
    hook(SceneEntry{7, "Level7", "scenes/level.json", {{"level", 7}}}, bare);
    ADD_FAILURE() << "no error";
  } catch (const SceneDataError& e) {
    EXPECT_EQ(e.File(), "scenes/level.json");
    EXPECT_THAT(e.Reason(), HasSubstr("LevelCanvas"));
  }
  // A broken table file names the file and where the JSON breaks.
  test::TempDir broken;
  std::filesystem::create_directories(broken.Path() / "content");
  std::ofstream(broken.Path() / "content" / "levels.json")
      << "{\"levels\": [\n  {\"level\": 1,,}\n]}";
  // Built outside the try block: the broken table has to be reported when the hook is called, not
  // when it is constructed.
  LevelSceneHook brokenHook(broken.Path());
  nlohmann::json document = {{"objects", nlohmann::json::array()}};
  try {
    brokenHook(SceneEntry{1, "Level1", "scenes/level.json", {{"level", 1}}}, document);
    ADD_FAILURE() << "no error";
  } catch (const SceneDataError& e) {
    EXPECT_EQ(e.File(), "content/levels.json");
    EXPECT_THAT(e.what(), HasSubstr("line 2"));
  }
}

// --- the scenes ---------------------------------------------------------------

TEST_F(LevelContentTest, SceneListFollowsTheLevelSequence) {
  const SceneList& list = Scenes();
  // One splash, 116 numbered levels, the loop and two story scenes make 120. The count is asserted
  // first because the lines below use the entries without a null check.
  ASSERT_EQ(list.Count(), 120);
  EXPECT_EQ(list.At(0)->name, "Splash");
  // Index and level number agree here. Tests further down lean on that when they expect scene
  // index 1 or 3 after a story scene.
  for (int i = 1; i <= 116; ++i) {
    EXPECT_EQ(list.At(i)->name, "Level" + std::to_string(i));
    EXPECT_EQ(list.At(i)->params["level"], i);
  }
  EXPECT_EQ(list.At(117)->name, "LevelLoop");
  EXPECT_EQ(list.At(117)->params["level"], 117);
  // The loop is level 117 built from the same document as level 1; what sets the two apart is the
  // level parameter and the row it selects.
  EXPECT_EQ(list.At(117)->file, list.At(1)->file);
  EXPECT_EQ(list.At(118)->name, "BurgerIntro");
  EXPECT_EQ(list.At(119)->name, "TutorialHouse");
}

TEST_F(LevelContentTest, EverySceneBuildsWithoutADataError) {
  // The try block sits inside the loop, so one broken scene is reported by name and the rest are
  // still built.
  for (const SceneEntry& entry : Scenes().Entries()) {
    try {
      const auto roots = GetEngine().Loader().BuildScene(entry);
      EXPECT_FALSE(roots.empty()) << entry.name;
    } catch (const SceneDataError& e) {
      ADD_FAILURE() << entry.name << ": " << e.what();
    }
  }
}

// Every level scene holds what the level manager and the autoplay rely on,
// and shows its own row.
TEST_F(LevelContentTest, EveryLevelSceneHoldsTheContractObjectsAndItsRow) {
  const std::vector<std::string> tags = {"Left",
                                         "Right",
                                         "Restart",
                                         "100KPanel",
                                         "TrendHolder",
                                         "CostumePanel",
                                         "GameUIHolder",
                                         "LevelNumber",
                                         "Arrow",
                                         "NicknameText",
                                         "ShowerHolder",
                                         "ClotheHolder",
                                         "SportHolder",
                                         "BeautyHolder",
                                         "BarberHolder",
                                         "FogueHolder",
                                         "FinderHolder",
                                         "MovieDirector",
                                         "ClotheChange",
                                         "PhoneHacker",
                                         "PizzaHolder",
                                         "MystryBoxHolder",
                                         "RewardBalloon",
                                         "LuletteHolder",
                                         "RunoSaniHolder",
                                         "CollectionHolder",
                                         "CollectionRvFree",
                                         "BeggerMan",
                                         "SponsorshipHolder",
                                         "ParticlesHolder",
                                         "Feed",
                                         "GoldText"};
  // Holders and the child count they need; every child is a panel that
  // starts hidden.
  const std::map<std::string, int> holders = {
      {"Restart", 1},          {"100KPanel", 1},        {"TrendHolder", 1},
      {"CostumePanel", 3},     {"ShowerHolder", 2},     {"ClotheHolder", 2},
      {"SportHolder", 2},      {"BeautyHolder", 2},     {"BarberHolder", 2},
      {"FogueHolder", 2},      {"FinderHolder", 2},     {"MovieDirector", 2},
      {"ClotheChange", 2},     {"PhoneHacker", 3},      {"PizzaHolder", 1},
      {"MystryBoxHolder", 1},  {"RewardBalloon", 1},    {"LuletteHolder", 1},
      {"RunoSaniHolder", 1},   {"CollectionHolder", 1}, {"BeggerMan", 1},
      {"CollectionRvFree", 1}, {"SponsorshipHolder", 2}};
  const nlohmann::json table = RawTable();
  const nlohmann::json looks = RawLooks();
  // Shared by the levels, so that a picture used in many scenes is looked up on disk once.
  std::set<std::string> checkedArt;

  for (const SceneEntry* entry : LevelEntries()) {
    SCOPED_TRACE(entry->name);
    const LevelContent::Row* row = Content().Find(entry->params["level"].get<int>());
    ASSERT_NE(row, nullptr);
    // No frame is stepped in this test, so the checks see each scene as it was built, before play
    // changes anything.
    const auto roots = GetEngine().Loader().BuildScene(*entry);
    // A live level adds its stream on top.
    ASSERT_EQ(roots.size(), row->live ? 3u : 2u);
    if (row->live) {
      EXPECT_EQ(roots[2]->Name(), "LiveStream");
      EXPECT_NE(roots[2]->Get<LiveManager>(), nullptr);
    }
    ViewObject& canvas = *roots[0];
    ASSERT_EQ(canvas.Name(), "Canvas");
    EXPECT_EQ(roots[1]->Name(), "FenomenManager");
    EXPECT_NE(roots[1]->Get<FenomenManager>(), nullptr);

    for (const std::string& tag : tags) {
      ViewObject* o = FindTagged(canvas, tag);
      ASSERT_NE(o, nullptr) << tag;
      EXPECT_TRUE(ActiveUpTo(*o)) << tag << " must be findable at the level's start";
    }
    for (const auto& [tag, count] : holders) {
      // Can be dereferenced at once: each holder's tag is also in the list above, where a missing
      // one already ended the test.
      ViewObject& holder = *FindTagged(canvas, tag);
      ASSERT_GE(holder.ChildCount(), count) << tag;
      for (const auto& child : holder.Children()) {
        EXPECT_FALSE(child->ActiveSelf()) << child->Path() << " must start hidden";
        const Button* own = child->Get<Button>();
        // A child that is itself a button whose first call is SetActive counts as one that opens a
        // panel, so it needs no way to be closed.
        const bool opener =
            own != nullptr && !own->onClick.empty() && own->onClick.front().op == "SetActive";
        EXPECT_TRUE(opener || CloseButtonOf(*child) != nullptr)
            << child->Path() << " has no button that closes it";
      }
    }
    EXPECT_GE(FindTagged(canvas, "Arrow")->ChildCount(), 2);
    EXPECT_GE(FindTagged(canvas, "ParticlesHolder")->ChildCount(), 4);
    EXPECT_GE(FindTagged(canvas, "Feed")->ChildCount(), 1);
    // The playing tests attach fail animations and the feed panel under these same two paths, so
    // both have to resolve in each level.
    ASSERT_NE(canvas.Find("#1/#2"), nullptr) << "the fail animation's holder";
    ASSERT_NE(canvas.Find("#2/#2"), nullptr) << "the feed panel's holder";

    ViewObject& ui = *FindTagged(canvas, "GameUIHolder");
    EXPECT_GE(ui.ChildCount(), 3);
    ASSERT_NE(ui.Get<Animator>(), nullptr);
    EXPECT_GE(ui.Get<Animator>()->states.IndexOf("GameUI_Close"), 0);

    ViewObject& levelNumber = *FindTagged(canvas, "LevelNumber");
    EXPECT_NE(levelNumber.Get<Text>(), nullptr);
    EXPECT_NE(levelNumber.Parent()->Get<Image>(), nullptr);
    ViewObject& gold = *FindTagged(canvas, "GoldText");
    EXPECT_NE(gold.Get<Text>(), nullptr);
    EXPECT_NE(gold.Parent()->Get<Image>(), nullptr);
    EXPECT_NE(gold.Parent()->Child(0)->Get<Image>(), nullptr);
    EXPECT_NE(FindTagged(canvas, "NicknameText")->Get<Text>(), nullptr);

    // The side's name does double duty as the button's tag and as the last part of the operation,
    // as in "FenomenManager.Left".
    for (const std::string side : {"Left", "Right"}) {
      const Button* button = FindTagged(canvas, side)->Get<Button>();
      ASSERT_NE(button, nullptr) << side;
      EXPECT_TRUE(CallsOp(*button, "FenomenManager." + side)) << side;
    }
    // Each choice state ends in its outcome call.
    const Animator* animator = canvas.Get<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_GE(animator->states.IndexOf(animator->defaultState), 0);
    // The button starts the choice, but the outcome comes from an event inside the animation state
    // of that side. A state without the event would play to its end with no outcome call.
    for (const auto& [state, op] : {std::pair{"Right", "LevelChoice.RightChosen"},
                                    std::pair{"Left", "LevelChoice.LeftChosen"}}) {
      const int index = animator->states.IndexOf(state);
      ASSERT_GE(index, 0) << state;
      // The assertion above has ruled out a negative index, which the cast would turn into a huge
      // one.
      const auto& events = animator->states.states[static_cast<std::size_t>(index)].events;
      EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const AnimationEvent& e) {
        return e.call.op == op;
      })) << state;
    }

    // The row made it onto the screen, and its outcomes into the choice,
    // checked against the table as written.
    const nlohmann::json& raw = table.at("levels")[static_cast<std::size_t>(row->level - 1)];
    // The raw row is taken by position, level 4 at index 3. This confirms that the table is in
    // level order before anything read from the row is trusted.
    ASSERT_EQ(raw.at("level"), row->level);
    const std::string wrong = raw.at("wrong") == "outfit" ? "Clothes2" : "Fail";
    const bool rightSide = raw.at("right") == "right";
    const LevelChoice* choice = canvas.Get<LevelChoice>();
    ASSERT_NE(choice, nullptr);
    // Here "right" means the side of the screen and not the correct answer. For a row with right
    // "left" and wrong "outfit", leftOutcome is "Clothes" and rightOutcome is "Clothes2".
    EXPECT_EQ(choice->rightOutcome, rightSide ? "Clothes" : wrong);
    EXPECT_EQ(choice->leftOutcome, rightSide ? wrong : "Clothes");
    EXPECT_EQ(canvas.Find("GameUIHolder/TopBar/SituationCard/SituationText")->Get<Text>()->text,
              row->situation);
    EXPECT_EQ(FindTagged(canvas, "Left")->Find("Label")->Get<Text>()->text, row->left.label);
    EXPECT_EQ(FindTagged(canvas, "Right")->Find("Label")->Get<Text>()->text, row->right.label);
    EXPECT_EQ(std::string(FindTagged(canvas, "Right")->Find("Emoji")->Get<Image>()->sprite),
              "emoji:" + row->right.emoji);
    Color background;
    ASSERT_TRUE(ParseColor(row->background, background));
    // A live level is watched on a phone: its screen has the row's colour.
    const ViewObject& screen = row->live ? *canvas.Find("Backdrop/GlowBottom") : canvas;
    EXPECT_EQ(screen.Get<Image>()->color, background);
    // Her three rigs: waiting in her everyday look, the outfit of a right
    // answer (delighted), the wrong outfit (sad); each with her reactions.
    struct Rig {
      const char* name;
      const char* state;
      const char* face;
    };
    for (const Rig& r : {Rig{"Idle", "Idle", "Neutral"}, Rig{"Clothes", "Cheer", "Delighted"},
                         Rig{"Clothes2", "Sad", "Sad"}}) {
      SCOPED_TRACE(r.name);
      ViewObject& rig = *canvas.Find(std::string("Stage/Girl/") + r.name);
      EXPECT_NE(rig.Get<Heroine>(), nullptr);
      const Animator* reactions = rig.Get<Animator>();
      ASSERT_NE(reactions, nullptr);
      EXPECT_EQ(reactions->defaultState, r.state);
      // Each rig needs the four states, not just its default one: at a plain fail, for example,
      // the Idle rig has to play Shocked.
      for (const char* state : {"Idle", "Cheer", "Sad", "Shocked"})
        EXPECT_GE(reactions->states.IndexOf(state), 0) << state;
      // A level that plainly fails has no wrong outfit, so the face of its third rig is not
      // checked. The rig and its reactions must still exist, which is why the skip comes after
      // those checks.
      if (std::string(r.name) == "Clothes2" && !row->wrongOutfit) continue;
      std::vector<std::string> faces;
      for (const auto& face : rig.Find("Body/Torso/Head/Faces")->Children()) {
        if (face->ActiveSelf()) faces.push_back(face->Name());
      }
      // Comparing the whole list also catches two faces that are switched on at once.
      EXPECT_EQ(faces, std::vector<std::string>{r.face});
    }
    // The row's garments are what she wears, and a right answer changes her
    // clothes (a wrong outfit too, into something else again).
    ViewObject& idleRig = *canvas.Find("Stage/Girl/Idle");
    ViewObject& rightRig = *canvas.Find("Stage/Girl/Clothes");
    // Wears looks at place and colour as well, so the same garments in another colour count as a
    // change of clothes.
    EXPECT_NE(Wears(rightRig), Wears(idleRig));
    // From here it is a one-way check by picture: each garment of the table must be on her, while
    // other pictures on the rig, such as the body, may be there too.
    const std::set<std::string> right = WornArt(rightRig);
    for (const std::string& art : GarmentArt(looks, raw.at("outfit")))
      EXPECT_EQ(right.count(art), 1u) << art << " of the outfit is not on her";
    if (row->wrongOutfit) {
      ViewObject& wrongRig = *canvas.Find("Stage/Girl/Clothes2");
      EXPECT_NE(Wears(wrongRig), Wears(idleRig));
      EXPECT_NE(Wears(wrongRig), Wears(rightRig));
      const std::set<std::string> wrongSet = WornArt(wrongRig);
      for (const std::string& art : GarmentArt(looks, raw.at("wrongOutfit")))
        EXPECT_EQ(wrongSet.count(art), 1u) << art << " of the wrong outfit is not on her";
    }
    // Every picture of the screen is there to draw.
    Walk(canvas, [&](ViewObject& o) {
      const Image* image = o.Get<Image>();
      // Emoji sprites are not files of their own, so they are skipped. Hidden objects are visited
      // as well, which covers the pictures of panels that are still closed.
      if (image == nullptr || image->Kind() != SpriteKind::Svg) return;
      const std::string file(image->Source());
      // insert reports true for a path it has not seen before, so the disk is asked once per
      // picture.
      if (checkedArt.insert(file).second) {
        EXPECT_TRUE(std::filesystem::is_regular_file(kAssets / file)) << file << " on " << o.Path();
      }
    });
    // Counts the props that are switched on and not the children, since a child that the row does
    // not use may stay in the tree hidden.
    int shown = 0;
    for (const auto& prop : canvas.Find("Backdrop/Scenery")->Children())
      shown += prop->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, static_cast<int>(row->scenery.size()));
  }
}

// --- playing the scenes ---------------------------------------------------------

TEST_F(LevelContentTest, FailAnimationsAndTheFeedPanelPlayOnceUnderTheirHolders) {
  // The level itself does not matter here; it just supplies a running canvas with the holders and
  // no panel open.
  Begin(IndexOfLevel(PlainRow(true).level));
  ViewObject* canvas = GetEngine().FindPath("/Canvas");
  ASSERT_NE(canvas, nullptr);
  struct Effect {
    std::string name;
    std::string holder;
  };
  for (const Effect& effect : {Effect{"FailAnim0", "#1/#2"}, Effect{"FailAnim1", "#1/#2"},
                               Effect{"FailAnim2", "#1/#2"}, Effect{"TiktokPanel", "#2/#2"}}) {
    SCOPED_TRACE(effect.name);
    ViewObject* copy = GetEngine().Instantiate(effect.name, canvas->Find(effect.holder));
    ASSERT_NE(copy, nullptr);
    const Animator* animator = copy->Get<Animator>();
    ASSERT_NE(animator, nullptr);
    // The copy needs a frame before its animator has entered the default state.
    Driver().StepFrames(1);
    EXPECT_EQ(animator->CurrentState(), animator->defaultState);
    EXPECT_TRUE(animator->IsPlaying());
    Driver().StepSeconds(2.5);
    EXPECT_FALSE(animator->IsPlaying()) << "a short effect that plays once";
    // Removes the finished copy, so that the next effect starts under an empty holder.
    GetEngine().Destroy(*copy);
  }
}

TEST_F(LevelContentTest, TheRightChoiceEndsInTheRightOutfitAndTheFeedPanel) {
  for (const bool outfitLevel : {true, false}) {
    const LevelContent::Row& row = PlainRow(outfitLevel);
    SCOPED_TRACE(row.level);
    // The preference outlives the scene, so the second round would find the 1 of the first and
    // stop waiting before its own animation had run.
    Driver().Store().SetInt("Answer", 0);
    Begin(IndexOfLevel(row.level));
    ASSERT_TRUE(Driver().Click(ChoicePath(row.rightSideIsRight)).Clicked());
    // The choice animation's event leads to FenomenManager's outcome.
    ASSERT_TRUE(Driver().StepUntil([&] { return Driver().Store().GetInt("Answer") == 1; }, 3));
    EXPECT_TRUE(Driver().Find("/Canvas/Stage/Girl/Clothes")->ActiveSelf());
    EXPECT_FALSE(Driver().Find("/Canvas/Stage/Girl/Idle")->ActiveSelf());
    // The outfit's rig has just been switched on, and its animator needs a frame to enter the
    // reaction.
    Driver().StepFrames(1);
    EXPECT_EQ(Driver().Find("/Canvas/Stage/Girl/Clothes")->Get<Animator>()->CurrentState(),
              "Cheer");
    EXPECT_TRUE(
        Driver().Find("/Canvas/Stage/Girl/Clothes/Body/Torso/Head/Faces/Delighted")->ActiveSelf());
    EXPECT_EQ(Driver().Find("/Canvas/#2/#2")->ChildCount(), 1) << "the feed panel";
    ASSERT_NE(TaggedChild("Feed", 0), nullptr);
    EXPECT_TRUE(TaggedChild("Feed", 0)->ActiveSelf());
  }
}

TEST_F(LevelContentTest, AWrongChoiceShowsWhatTheRowSays) {
  for (const bool outfitLevel : {true, false}) {
    const LevelContent::Row& row = PlainRow(outfitLevel);
    SCOPED_TRACE(row.level);
    Driver().Store().SetInt("Answer", 0);
    Begin(IndexOfLevel(row.level));
    ASSERT_TRUE(Driver().Click(ChoicePath(!row.rightSideIsRight)).Clicked());
    // The stored answer is 1 after the right choice and 2 after a wrong one. Waiting for exactly 2
    // also shows that the other side was not taken.
    ASSERT_TRUE(Driver().StepUntil([&] { return Driver().Store().GetInt("Answer") == 2; }, 3));
    EXPECT_EQ(Driver().Find("/Canvas/Stage/Girl/Clothes2")->ActiveSelf(), outfitLevel);
    // The two kinds exclude each other: a wrong outfit changes the rig and plays no fail
    // animation, while a plain fail leaves her clothes alone and plays one.
    EXPECT_EQ(Driver().Find("/Canvas/#1/#2")->ChildCount(), outfitLevel ? 0 : 1)
        << "a plain fail plays one fail animation";
    // Her face answers: sad in the wrong outfit, shocked where she stands at
    // a mishap.
    Driver().StepFrames(1);
    // At a plain fail she keeps her everyday look, so the reaction has to be read from the Idle
    // rig.
    const std::string rig = outfitLevel ? "/Canvas/Stage/Girl/Clothes2" : "/Canvas/Stage/Girl/Idle";
    EXPECT_EQ(Driver().Find(rig)->Get<Animator>()->CurrentState(), outfitLevel ? "Sad" : "Shocked");
    EXPECT_TRUE(Driver()
                    .Find(rig + "/Body/Torso/Head/Faces/" + (outfitLevel ? "Sad" : "Shocked"))
                    ->ActiveSelf());
    EXPECT_FALSE(Driver().Find(rig + "/Body/Torso/Head/Faces/Neutral")->ActiveSelf());
  }
}

// While she waits she breathes, sways her arms and blinks; the figure as a
// whole stays where it stands.
TEST_F(LevelContentTest, WhileSheWaitsHerPartsMoveNotTheWholeFigure) {
  Begin(IndexOfLevel(PlainRow(true).level));
  ViewObject& girl = *Driver().Find("/Canvas/Stage/Girl");
  ViewObject& idle = *Driver().Find("/Canvas/Stage/Girl/Idle");
  // Copies and not references: these values have to keep the first frame's pose while the objects
  // move on.
  const Vec2 stands = girl.WorldPosition();
  const Vec2 rigStands = idle.WorldPosition();
  const float arm = idle.Find("Body/Torso/ArmL")->localRotation;
  const Vec2 chest = idle.Find("Body/Torso")->localScale;
  bool blinked = false;
  for (int frame = 0; frame < 200; ++frame) {
    Driver().StepFrames(1);
    // A blink is short and may be over by the last frame, so it is looked for in each frame and
    // remembered.
    blinked = blinked || idle.Find("Body/Torso/Head/Faces/Blink")->ActiveSelf();
    EXPECT_EQ(girl.WorldPosition(), stands);
    EXPECT_EQ(idle.WorldPosition(), rigStands);
  }
  EXPECT_TRUE(blinked);
  Driver().StepSeconds(0.4);  // halfway through her breath
  // Checked at a chosen moment and not right after the loop, because a breathing cycle comes back
  // to its starting pose, where both values would look unchanged.
  EXPECT_NE(idle.Find("Body/Torso/ArmL")->localRotation, arm);
  EXPECT_NE(idle.Find("Body/Torso")->localScale, chest);
}

// The panel a special level opens shows at its start, and closing what is
// open always gives the choice back.
TEST_F(LevelContentTest, EachSpecialLevelOpensItsPanelAndClosingItGivesTheChoiceBack) {
  // The first level with a panel starts the driver; the later ones are loaded into the running
  // engine, so a panel left over from the level before would show.
  bool started = false;
  for (const auto& row : Content().Rows()) {
    if (!row.panel) continue;
    SCOPED_TRACE(row.level);
    const int index = IndexOfLevel(row.level);
    if (!started) {
      Begin(index);
      started = true;
    } else {
      ASSERT_TRUE(GetEngine().LoadSceneNow(index));
      Driver().StepFrames(1);
    }
    ViewObject* panel = TaggedChild(row.panel->tag, row.panel->child);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveInHierarchy()) << row.panel->tag << " child " << row.panel->child;

    // Close every panel that is open, the topmost first (one may lead to the
    // next); a button left to open one again stays ...
    for (int round = 0; round < 6; ++round) {
      ViewObject* open = nullptr;
      Walk(*GetEngine().FindPath("/Canvas/Panels"), [&](ViewObject& o) {
        const Button* own = o.Get<Button>();
        const bool opener =
            own != nullptr && !own->onClick.empty() && own->onClick.front().op == "SetActive";
        // A panel is recognised by its place and not by its name: a visible object right below a
        // tagged holder. Buttons that open a panel sit in the same place and are filtered out.
        if (o.Parent() != nullptr && !o.Parent()->Tag().empty() && o.ActiveInHierarchy() &&
            !opener) {
          // Overwritten on each match, so the last one in tree order remains. That is the one
          // taken as topmost, and it has to go first because it may cover the buttons of the
          // others.
          open = &o;
        }
      });
      if (open == nullptr) break;
      const Button* close = CloseButtonOf(*open);
      ASSERT_NE(close, nullptr) << open->Path();
      // The tap can be stopped by an object lying over the button. The message names that blocker,
      // which is the quickest hint when a panel's order has changed.
      const ClickResult tap = Driver().Click(close->GetObject().Path());
      ASSERT_TRUE(tap.Clicked()) << close->GetObject().Path() << " "
                                 << ClickOutcomeName(tap.outcome) << " "
                                 << (tap.blocker ? tap.blocker->Path() : "");
      Driver().StepFrames(1);
      EXPECT_FALSE(open->ActiveSelf()) << open->Path();
    }
    // ... and the choice takes the tap.
    EXPECT_TRUE(Driver().Click(ChoicePath(row.rightSideIsRight)).Clicked());
  }
}

TEST_F(LevelContentTest, TheOutfitSwapLeadsToTheBeggarMan) {
  // Level 55 is relied on to start with the second panel of ClotheChange open. If the table moves
  // that panel to another level, the assertions below fail and this number has to follow.
  Begin(IndexOfLevel(55));
  ASSERT_NE(TaggedChild("ClotheChange", 1), nullptr);
  ViewObject& swap = *TaggedChild("ClotheChange", 1);
  ASSERT_TRUE(swap.ActiveInHierarchy());
  ASSERT_TRUE(Driver().Click(swap.Find("Card/Done")->Path()).Clicked());
  Driver().StepFrames(1);
  EXPECT_FALSE(swap.ActiveSelf());
  // Closing the first panel must open this one, so the player comes back to the choice after two
  // panels and not after one.
  ASSERT_NE(TaggedChild("BeggerMan", 0), nullptr);
  EXPECT_TRUE(TaggedChild("BeggerMan", 0)->ActiveInHierarchy());
}

TEST_F(LevelContentTest, BurgerIntroTellsTheStoryAndEndsAtLevelOne) {
  Begin(Scenes().Named("BurgerIntro")->index);
  const std::string beat = "/Story/ChoiceBeat";
  EXPECT_FALSE(Driver().Find(beat)->ActiveSelf()) << "the intro text comes first";
  Driver().StepSeconds(4.5);
  ASSERT_TRUE(Driver().Find(beat)->ActiveInHierarchy());

  // The lazy answer says nope and leaves the choice open.
  ASSERT_TRUE(Driver().Click(beat + "/Buttons/NapSlot/Nap").Clicked());
  // The reply is up after 0.3 seconds and has gone again 2 seconds later; the second check guards
  // against a reply that stays over the choice.
  Driver().StepSeconds(0.3);
  EXPECT_TRUE(Driver().Find(beat + "/Nope")->ActiveInHierarchy());
  Driver().StepSeconds(2);
  EXPECT_FALSE(Driver().Find(beat + "/Nope")->ActiveInHierarchy());

  // The right one changes her look and moves on to the phone, in this scene:
  // the choice's own scene advance never fires.
  ASSERT_TRUE(Driver().Click(beat + "/Buttons/FilmSlot/Film").Clicked());
  Driver().StepFrames(2);
  EXPECT_TRUE(Driver().Find("/Story/Girl/Clothes")->ActiveSelf());
  // Long enough for a scene change set off by the choice to have happened, so that finding the
  // intro still active means something.
  Driver().StepSeconds(6);
  EXPECT_EQ(GetEngine().ActiveSceneName(), "BurgerIntro");
  EXPECT_FALSE(Driver().Find(beat)->ActiveSelf());
  ASSERT_TRUE(Driver().Find("/Story/PhoneBeat")->ActiveInHierarchy());

  const std::string screen = "/Story/PhoneBeat/Phone/Screen";
  // "No" is tried first: it must bring a reply and leave the answers open, since the same screen
  // has to accept "Yes" next.
  ASSERT_TRUE(Driver().Click(screen + "/Answers/AnswerNo").Clicked());
  Driver().StepSeconds(1.7);
  EXPECT_TRUE(Driver().Find(screen + "/NoReply")->ActiveInHierarchy());
  ASSERT_TRUE(Driver().Click(screen + "/Answers/AnswerYes").Clicked());
  Driver().StepSeconds(2);
  EXPECT_FALSE(Driver().Find(screen + "/NoReply")->ActiveInHierarchy());
  const std::string panel = "/Story/PhoneBeat/NicknamePanel";
  ASSERT_TRUE(Driver().Find(panel)->ActiveInHierarchy());

  ASSERT_TRUE(Driver().Type(panel + "/Card/InputFieldNickname", "mia"));
  ASSERT_TRUE(Driver().Click(panel + "/Card/OK").Clicked());
  // Index 1 is Level1 in the scene list.
  ASSERT_TRUE(Driver().StepUntil([&] { return GetEngine().ActiveSceneIndex() == 1; }, 1));
  // Read after the scene has changed, which shows that the typed name was stored and not just kept
  // in the input field.
  EXPECT_EQ(Driver().Store().GetString("Nickname"), "mia");
}

// The intro goes on to its phone step in its own scene whether or not its
// animation hid the choice in time: the choice never loads a scene.
TEST_F(LevelContentTest, TheIntroChoiceNeverLoadsTheNextSceneItself) {
  Begin(Scenes().Named("BurgerIntro")->index);
  Driver().StepSeconds(4.5);
  const std::string beat = "/Story/ChoiceBeat";
  ASSERT_TRUE(Driver().Find(beat)->ActiveInHierarchy());
  // Stops the story's animation, which would otherwise hide the choice. The choice is then left on
  // screen for the full six seconds, with time to load a scene if it were going to.
  Driver().Find("/Story")->Get<Animator>()->SetSpeed(0);
  ASSERT_TRUE(Driver().Click(beat + "/Buttons/FilmSlot/Film").Clicked());
  Driver().StepSeconds(6);
  EXPECT_TRUE(Driver().Find(beat)->ActiveInHierarchy()) << "the animation stood still";
  EXPECT_EQ(GetEngine().ActiveSceneName(), "BurgerIntro");
}

TEST_F(LevelContentTest, TutorialHouseRevealsTheHouseAndOpensLevelThree) {
  struct Case {
    bool storyChange;
    std::string house;
  };
  // The order matters: once StoryChange is set to 1 it stays in the store, so the case without it
  // has to run first.
  for (const Case& c : {Case{false, "Mansion"}, Case{true, "Villa"}}) {
    SCOPED_TRACE(c.house);
    if (c.storyChange) Driver().Store().SetInt("StoryChange", 1);
    Begin(Scenes().Named("TutorialHouse")->index);
    // The button waits until the house has been revealed, so the player cannot leave before seeing
    // it.
    EXPECT_FALSE(Driver().Find("/TutorialCanvas/Open")->ActiveSelf());
    Driver().StepSeconds(4.5);
    EXPECT_TRUE(Driver().Find("/TutorialCanvas/" + c.house)->ActiveSelf());
    ASSERT_TRUE(Driver().Click("/TutorialCanvas/Open").Clicked());
    // Index 3 is Level3 in the scene list.
    ASSERT_TRUE(Driver().StepUntil([&] { return GetEngine().ActiveSceneIndex() == 3; }, 1));
  }
}

TEST_F(LevelContentTest, SplashGoesToTheIntroOnAFirstRun) {
  Begin(0);
  ASSERT_NE(CustomUI::Instance.Get(), nullptr);
  EXPECT_TRUE(GetEngine().FindPath("/CustomUI")->IsPersistent());
  EXPECT_FALSE(GetEngine().FindPath("/CustomUI/Panel")->ActiveSelf());
  ASSERT_TRUE(
      Driver().StepUntil([&] { return GetEngine().ActiveSceneName() == "BurgerIntro"; }, 4));
  // With the limit of 4 seconds above, this puts the scene change between about 3.5 and 4 seconds:
  // the splash must neither be cut short nor drag on.
  EXPECT_GE(Driver().VirtualSeconds(), 3.5);
}

TEST_F(LevelContentTest, DevPanelButtonsJumpWhereTheySay) {
  CustomUI::devMode = true;
  struct Case {
    std::string button;
    // Text for the level field, empty for the buttons that jump to a fixed scene.
    std::string typed;
    std::string scene;
  };
  const std::vector<Case> cases = {{"Level1", "", "Level1"},
                                   {"Level15", "", "Level15"},
                                   {"Loop", "", "LevelLoop"},
                                   {"GoToLevel", "42", "Level42"}};
  Begin(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The case before ended in another level, so each case goes back to the splash and starts from
    // the same place.
    ASSERT_TRUE(GetEngine().LoadSceneNow(0));
    Driver().StepFrames(1);
    CustomUI::Instance->OpenPanel();
    ASSERT_TRUE(GetEngine().FindPath("/CustomUI/Panel")->ActiveInHierarchy());
    if (!c.typed.empty()) {
      ASSERT_TRUE(Driver().Type("/CustomUI/Panel/Card/LevelField", c.typed));
    }
    ASSERT_TRUE(Driver().Click("/CustomUI/Panel/Card/" + c.button).Clicked());
    // One second is well below the splash's own wait of at least 3.5, so a change within it comes
    // from the button.
    ASSERT_TRUE(Driver().StepUntil([&] { return GetEngine().ActiveSceneName() == c.scene; }, 1));
    // The object persists from scene to scene, so a panel left open would still be open when the
    // next case begins.
    CustomUI::Instance->ClosePanel();
  }
}

}  // namespace
}  // namespace fenomen
