/*
 * Holds the table of declared keys against the names and types really in use: what a long
 * automatic play stores, what the scene and template data name, and a list of near misses written
 * out here. DeclaredType() is the common point, giving a key's type or nothing for an unknown
 * name. The last two tests store NaN and infinity in float keys and check that typed reads fall
 * back to the absent value, so that later gains stay finite.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "app/AutoPlayer.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/PrefStore.h"
#include "state/Keys.h"
#include "support/RealGame.h"

namespace fenomen {
namespace {

// Whatever is neither an integer nor a float counts as Text, so another alternative added to
// PrefValue would need its own line here.
keys::KeyType TypeOf(const PrefValue& value) {
  if (std::holds_alternative<std::int32_t>(value)) return keys::KeyType::Int;
  if (std::holds_alternative<float>(value)) return keys::KeyType::Float;
  return keys::KeyType::Text;
}

TEST(KeyTableTest, ALongPlayLeavesOnlyDeclaredKeysOfTheirDeclaredType) {
  test::RealGame game;
  HeadlessDriver& driver = game.Driver();
  ASSERT_TRUE(driver.Start(0));
  AutoplayOptions options;
  options.levels = 125;  // through the loop scene and back into the loop
  // At 0.7 the play mixes right and wrong answers, so keys written after either kind can turn up;
  // the fixed seed is there to make the run repeatable.
  options.rightRate = 0.7;
  options.seed = 11;
  const AutoplaySummary summary = AutoPlayer(driver, options).Run();
  ASSERT_FALSE(summary.stuck) << summary.stuckReason;
  driver.GetEngine().Quit();  // the quit-time keys too

  const auto all = driver.Store().All();
  // More keys than levels played; a nearly empty store would let the loop below pass without
  // checking much.
  ASSERT_GT(all.size(), 125u);
  for (const auto& [name, value] : all) {
    const auto declared = keys::DeclaredType(name);
    // Has to stop the test, since the next line dereferences the optional.
    ASSERT_TRUE(declared.has_value()) << "undeclared key \"" << name << "\"";
    EXPECT_EQ(*declared, TypeOf(value))
        << name << " is stored as " << keys::KeyTypeName(TypeOf(value)) << ", declared "
        << keys::KeyTypeName(*declared);
  }
}

TEST(KeyTableTest, FamiliesMatchTheirOwnMembersOnly) {
  struct Case {
    const char* name;
    bool answers;
    bool answersFalse;
    bool mile;
  };
  // A member is the family's prefix, a number and its suffix, matched over the whole name.
  // "Level5AnswersFalse" starts like a member of LevelAnswers but belongs to LevelAnswersFalse
  // alone, "LevelAnswers" and "Mile" have no number, and in "Level5xAnswers" the x breaks it.
  const Case cases[] = {
      {"Level5Answers", true, false, false},
      {"Level117Answers", true, false, false},
      {"Level5AnswersFalse", false, true, false},
      {"LevelAnswers", false, false, false},
      {"Level5xAnswers", false, false, false},
      {"Mile14", false, false, true},
      {"Mile", false, false, false},
      {"Miles1", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keys::LevelAnswers.Matches(c.name), c.answers) << c.name;
    EXPECT_EQ(keys::LevelAnswersFalse.Matches(c.name), c.answersFalse) << c.name;
    EXPECT_EQ(keys::Mile.Matches(c.name), c.mile) << c.name;
  }
  // Calling a family with a number builds the member's key: 42 gives "Level42Answers".
  // DeclaredType() answers for such members as well as for single keys like "Nickname".
  EXPECT_EQ(keys::LevelAnswers(42).Name(), "Level42Answers");
  EXPECT_EQ(keys::DeclaredType("Level42Completed"), keys::KeyType::Int);
  EXPECT_EQ(keys::DeclaredType("Mile3"), keys::KeyType::Float);
  EXPECT_EQ(keys::DeclaredType("Nickname"), keys::KeyType::Text);
  EXPECT_FALSE(keys::DeclaredType("NoSuchKey").has_value());
}

// Every "name2" of a WorkOnce component in the data, wherever it sits.
void CollectWorkOnceKeys(const nlohmann::json& node, std::vector<std::string>& out) {
  // The search goes on into the children of an object that matched, so nested components are found
  // too. A name used twice is listed twice, which only repeats a check.
  if (node.is_object()) {
    if (node.value("type", "") == "WorkOnce" && node.contains("name2")) {
      out.push_back(node["name2"].get<std::string>());
    }
    for (const auto& [key, child] : node.items())
      CollectWorkOnceKeys(child, out);
  } else if (node.is_array()) {
    for (const auto& child : node)
      CollectWorkOnceKeys(child, out);
  }
}

TEST(KeyTableTest, EveryKeyTheScenesNameForAOneTimeObjectIsDeclared) {
  std::vector<std::string> named;
  const std::filesystem::path assets = FENOMEN_ASSETS_DIR;
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& file : std::filesystem::directory_iterator(assets / folder)) {
      std::ifstream in(file.path());
      // Malformed JSON throws here and so fails the test instead of being skipped.
      CollectWorkOnceKeys(nlohmann::json::parse(in), named);
    }
  }
  ASSERT_FALSE(named.empty()) << "the first levels' pointer names its key";
  for (const std::string& name : named)
    EXPECT_EQ(keys::DeclaredType(name), keys::KeyType::Int) << name;
  // The level hook names one per pointer level.
  EXPECT_EQ(keys::DeclaredType("PointerLevel2"), keys::KeyType::Int);
  // The one-time objects' family takes any text after its prefix.
  EXPECT_EQ(keys::OnceCustom("Tip7").Name(), "OnceCustomTip7");
  EXPECT_EQ(keys::DeclaredType("OnceCustomTip7"), keys::KeyType::Int);
  // The bare prefix is no member: some text has to follow it.
  EXPECT_FALSE(keys::DeclaredType("OnceCustom").has_value());
}

TEST(KeyTableTest, ANonFiniteStoredFloatReadsAsItsAbsentValue) {
  test::RealGame game;
  PrefStore& store = game.Driver().Store();
  for (const float bad :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity()}) {
    // The two keys have different absent values, 1 for Multi and 0 for Follower, so a common
    // fallback of 0 would fail here.
    store.SetFloat("Multi", bad);
    store.SetFloat("Follower", bad);
    EXPECT_EQ(keys::Multi.Get(store), 1.0f) << bad;
    EXPECT_EQ(keys::Follower.Get(store), 0.0f) << bad;
  }
  // A finite value must come back unchanged, or a read that always gave the absent value would
  // pass the loop above.
  store.SetFloat("Multi", 2.5f);
  EXPECT_EQ(keys::Multi.Get(store), 2.5f);
}

TEST(KeyTableTest, AnImportedNanOrInfinityDoesNotStopTheNextGains) {
  test::RealGame game;
  HeadlessDriver& driver = game.Driver();
  PrefStore& store = driver.Store();
  store.SetString("Nickname", "Zorana");
  store.SetInt("Last", 3);
  store.SetInt("LevelNumber", 3);
  // Both values are stored before Start(), so the play begins with them. Used as they are, they
  // would spoil every later sum, since adding to infinity or NaN never gives a finite number
  // again.
  store.SetFloat("Multi", std::numeric_limits<float>::infinity());
  store.SetFloat("Follower", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(driver.Start(0));
  AutoplayOptions options;
  options.levels = 2;
  const AutoplaySummary summary = AutoPlayer(driver, options).Run();
  ASSERT_FALSE(summary.stuck) << summary.stuckReason;
  // Read as a first right answer (1.0) and then 1.7: 10000 + 17000 at least.
  EXPECT_TRUE(std::isfinite(summary.followers));
  EXPECT_GE(summary.followers, 27000.0f);
  EXPECT_LT(summary.followers, 28000.0f);
  // The multiplier goes from 1.0 to 1.7 to 2.4 over the two levels, 0.7 for each. This reads the
  // store directly, so it also shows that the infinity was overwritten.
  EXPECT_FLOAT_EQ(store.GetFloat("Multi"), 2.4f);
}

}  // namespace
}  // namespace fenomen
