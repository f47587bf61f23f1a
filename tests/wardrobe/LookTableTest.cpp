/*
 * Look tables are read from JSON and used to dress a rig, which means writing patches into a JSON
 * object keyed by object path. A small inline table lets colours, hidden parts and inherited hair
 * be checked by hand, and the fault cases each change one value in a fresh copy of it. Faults in
 * the table name the table's file, whereas faults found by Dress name the file and place its
 * caller passed in. The last test loads the game's real table and looks for its art on disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "wardrobe/LookTable.h"

namespace fenomen {
namespace {

using ::testing::HasSubstr;

const std::filesystem::path kAssets = FENOMEN_ASSETS_DIR;

// A small table: a two-part rig with a hat and hair, two faces.
nlohmann::json SmallTable() {
  // A garment's part names its art in three forms: "tee" alone takes the garment's colour 0,
  // ["sleeve", 1] takes colour 1, and ["cap", "#00ff00"] has a fixed colour. "Sleeve" stands for
  // two objects, so one entry dresses both arms. "inherit" lists the parts that a plain garment
  // list borrows from the everyday look.
  return nlohmann::json::parse(R"({
    "art": "art/h", "everyday": "Everyday", "inherit": ["Hair"],
    "parts": {"Top": ["Body/Top"], "Sleeve": ["ArmL/Sleeve", "ArmR/Sleeve"], "Hair": ["Head/Hair"],
              "Hat": ["Head/Hat"]},
    "faces": {"neutral": "Head/Neutral", "happy": "Head/Happy"},
    "garments": {
      "tee": {"colors": ["#ffffff", "#ff0000"], "parts": {"Top": "tee", "Sleeve": ["sleeve", 1]}},
      "hair": {"colors": ["#884400"], "parts": {"Hair": "hair"}},
      "cap": {"parts": {"Hat": ["cap", "#00ff00"]}}
    },
    "looks": [{"name": "Everyday", "wear": [["hair"], ["tee"]]},
              {"name": "Capped", "prefix": "WomanCapped", "wear": [["cap"], ["tee", "#000000"]]}]
  })");
}

TEST(LookTableTest, ADressedRigShowsEachGarmentInItsColoursAndHidesTheRest) {
  const LookTable table = LookTable::FromJson(SmallTable(), "content/looks.json");

  // A list of garments keeps her everyday hair; the cap is not worn.
  nlohmann::json set = nlohmann::json::object();
  // With no look name, the list of garments counts. The one colour given replaces the tee's colour
  // 0, used by Top, and leaves colour 1 for the sleeves.
  table.Dress(set, "Girl", Outfit{{}, {Worn{"tee", {"#123456"}}}}, "happy", "levels.json", "row");
  EXPECT_EQ(set["Girl/Body/Top"],
            (nlohmann::json{{"active", true},
                            {"Image", {{"sprite", "svg:art/h/tee.svg"}, {"color", "#123456"}}}}));
  for (const char* sleeve : {"Girl/ArmL/Sleeve", "Girl/ArmR/Sleeve"}) {
    EXPECT_EQ(set[sleeve]["Image"]["color"], "#ff0000") << sleeve << ": the garment's own colour 1";
  }
  EXPECT_EQ(set["Girl/Head/Hair"]["Image"]["color"], "#884400");
  // The whole patch is compared: a part nothing covers is switched off and gets no Image.
  EXPECT_EQ(set["Girl/Head/Hat"], (nlohmann::json{{"active", false}}));
  EXPECT_EQ(set["Girl/Head/Happy"]["active"], true);
  EXPECT_EQ(set["Girl/Head/Neutral"]["active"], false);
  // The prefix is written under the rig's own path even when it is empty; a missing one would read
  // as null and fail.
  EXPECT_EQ(set["Girl"]["Heroine"]["posePrefix"], "");

  // A named look is all it lists, and names her poses.
  set = nlohmann::json::object();
  // With an empty rig path the keys have no leading slash, and the rig itself is the key "".
  table.Dress(set, "", Outfit{"Capped", {}}, "neutral", "levels.json", "row");
  EXPECT_EQ(set["Head/Hat"]["Image"]["color"], "#00ff00");
  EXPECT_EQ(set["Head/Hat"]["Image"]["sprite"], "svg:art/h/cap.svg");
  EXPECT_EQ(set["Body/Top"]["Image"]["color"], "#000000");
  // Inheriting applies to garment lists, so a named look that leaves out hair goes without it.
  EXPECT_EQ(set["Head/Hair"]["active"], false);
  EXPECT_EQ(set[""]["Heroine"]["posePrefix"], "WomanCapped");
}

TEST(LookTableTest, AFaultNamesTheFileThePlaceAndTheReason) {
  struct Case {
    std::string what;
    std::string pointer;  // into the small table
    nlohmann::json value;
    std::string place;
    std::string reason;
  };
  // Putting tee in place of cap makes the second look wear it twice, and the second entry is
  // blamed. Hair has one colour, so two are too many and index 1 is out of range. In wear[0][1]
  // the garment's name is index 0, so 1 is its first colour.
  const std::vector<Case> cases = {
      {"an unknown garment", "/looks/1/wear/0/0", "hat", "looks[1].wear[0]", "no garment \"hat\""},
      {"two garments on a part", "/looks/1/wear/0/0", "tee", "looks[1].wear[1]",
       "\"tee\" and \"tee\" both dress the part Sleeve"},
      {"too many colours",
       "/looks/0/wear/0",
       {"hair", "#000000", "#111111"},
       "looks[0].wear[0]",
       "takes 1 colours, got 2"},
      {"a bad colour", "/looks/0/wear/0", {"hair", "brown"}, "looks[0].wear[0][1]", "colour"},
      {"a part the rig lacks", "/garments/cap/parts/Shoe", "shoe", "garments.cap.parts.Shoe",
       "no part \"Shoe\""},
      {"a colour the garment lacks",
       "/garments/hair/parts/Hair",
       {"hair", 1},
       "garments.hair.parts.Hair",
       "colour 1 of a garment with 1 colours"},
      {"an art name that is a path", "/garments/cap/parts/Hat", "../cap", "garments.cap.parts.Hat",
       "art in a-z"},
      {"a second look of a name", "/looks/1/name", "Everyday", "looks[1].name",
       "a second look \"Everyday\""},
      {"an everyday look that is not there", "/everyday", "Sunday", "everyday",
       "no look \"Sunday\""},
      {"an art folder outside assets", "/art", "../art", "art", "not a folder under assets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json data = SmallTable();
    // Assigning through a json_pointer overwrites a value that exists and creates a key that does
    // not, which is how Shoe gets in.
    data[nlohmann::json::json_pointer(c.pointer)] = c.value;
    try {
      LookTable::FromJson(data, "content/looks.json");
      ADD_FAILURE() << "no error";
    } catch (const SceneDataError& e) {
      EXPECT_EQ(e.File(), "content/looks.json");
      EXPECT_EQ(e.Place(), c.place);
      EXPECT_THAT(e.Reason(), HasSubstr(c.reason));
    }
  }

  // Dressing faults name the data that asked for them.
  const LookTable table = LookTable::FromJson(SmallTable(), "content/looks.json");
  nlohmann::json set;
  EXPECT_THROW(table.Dress(set, "", Outfit{"Nobody", {}}, "neutral", "a.json", "x"),
               SceneDataError);
  try {
    table.Dress(set, "", Outfit{"Capped", {}}, "grumpy", "a.json", "objects[0].wear");
    ADD_FAILURE() << "no error";
  } catch (const SceneDataError& e) {
    EXPECT_EQ(e.File(), "a.json");
    EXPECT_EQ(e.Place(), "objects[0].wear");
    // The faces are listed alphabetically, although the table puts neutral first.
    EXPECT_THAT(e.Reason(), HasSubstr("no face \"grumpy\" (faces: \"happy\", \"neutral\")"));
  }
}

// The game's own table: her two everyday looks and the thirteen costumes,
// each naming her poses as the house plays them, and every piece of art a
// garment names is there to draw.
TEST(LookTableTest, TheGamesLooksAreTheCostumesAndTheirArtIsThere) {
  const LookTable table = LookTable::Load(kAssets);
  const std::map<std::string, std::string> expected = {
      {"DefaultWoman", ""},          {"DefaultWoman2", ""},       {"Bunny", "WomanBunny"},
      {"Military", "WomanMilitary"}, {"Uniform", "WomanUniform"}, {"Cardy", "WomanCardy"},
      {"Goat", "WomanGoat"},         {"Cream", "WomanCream"},     {"Vampir", "WomanVampir"},
      {"Meat", "WomanMeat"},         {"Harley", "WomanHarley"},   {"Pumpkin", "WomanPumpkin"},
      {"Gypsy", "WomanGypsy"},       {"Lgbt", "WomanLgbt"},       {"Brusko", "WomanBrusko"}};
  std::map<std::string, std::string> looks;
  for (const auto& look : table.Looks())
    looks[look.name] = look.prefix;
  EXPECT_EQ(looks, expected);
  EXPECT_EQ(table.Everyday().name, "DefaultWoman");
  EXPECT_EQ(table.FaceNames(),
            (std::vector<std::string>{"delighted", "happy", "neutral", "sad", "shocked"}));

  const std::vector<std::string> art = table.ArtFiles();
  // Without a lower bound, an empty list would pass the loop below.
  EXPECT_GT(art.size(), 100u);
  for (const std::string& file : art)
    EXPECT_TRUE(std::filesystem::is_regular_file(kAssets / file)) << file;
}

}  // namespace
}  // namespace fenomen
