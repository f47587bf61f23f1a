/*
 * Looks through a running game for the first thing that is wrong and puts it into words.
 * BrokenInvariant goes from the scene index to the stored values, the live wallet and follower
 * board, the input fields and last the log, and returns at the first find. The helpers share its
 * convention: an empty string means that all is well, so each result can be handed straight up.
 */
#include "support/GameInvariants.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <string_view>
#include <variant>

#include "economy/GoldManager.h"
#include "followers/Follower.h"
#include "level/NicknamePanel.h"
#include "platform/core/Graphemes.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/InputField.h"
#include "platform/core/PrefStore.h"
#include "platform/core/Utf8.h"
#include "platform/core/ViewObject.h"

namespace fenomen::test {

namespace {

// The longest text each stored text key may hold, in code points.
const std::map<std::string_view, std::size_t> kTextLimits = {
    {"Nickname", NicknamePanel::kNicknameLimit},
    // The chest's countdown: three whole numbers in a small JSON object.
    {"CollectionChest", 80},
    // A language code, "de".
    {"Language", 3},
};

// NaN needs the isfinite test, since NaN < 0 is false and would pass as a count. Zero is fine.
std::string CheckCount(std::string_view what, double value) {
  if (!std::isfinite(value) || value < 0) return fmt::format("{} is {}", what, value);
  return {};
}

std::string CheckStore(const PrefStore& store, int sceneCount) {
  const std::map<std::string, PrefValue> all = store.All();
  for (const auto& [key, value] : all) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      // Validity comes before the length, as counting characters makes sense only in well-formed
      // text.
      if (!utf8::IsValid(*text)) return fmt::format("stored \"{}\" is not valid UTF-8", key);
      const auto limit = kTextLimits.find(key);
      // The limit itself is allowed: a "Language" of three characters passes and one of four does
      // not. Keys without an entry have only their encoding checked.
      if (limit != kTextLimits.end() && utf8::CountCharacters(*text) > limit->second) {
        return fmt::format("stored \"{}\" = \"{}\" is longer than {}", key, *text, limit->second);
      }
    }
  }
  // A missing key is fine, as in a game not yet saved; a key of the wrong type is reported before
  // its value is looked at.
  if (const auto gold = store.Find("Gold")) {
    const auto* value = std::get_if<std::int32_t>(&*gold);
    if (value == nullptr) return "stored \"Gold\" is not an integer";
    if (*value < 0) return fmt::format("stored \"Gold\" is {}", *value);
  }
  if (const auto follower = store.Find("Follower")) {
    const auto* value = std::get_if<float>(&*follower);
    if (value == nullptr) return "stored \"Follower\" is not a float";
    if (auto broken = CheckCount("stored \"Follower\"", *value); !broken.empty()) return broken;
  }
  if (store.HasKey("Last")) {
    const int last = store.GetInt("Last");
    // With five scenes, 0 to 4 are valid and 5 is reported.
    if (last < 0 || last >= sceneCount) return fmt::format("stored \"Last\" is {}", last);
  }
  return {};
}

std::string CheckFields(const Engine& engine) {
  std::string broken;
  engine.Visit([&](ViewObject& o) {
    const InputField* field = o.Get<InputField>();
    if (field == nullptr) return true;
    if (!utf8::IsValid(field->text)) {
      // A characterLimit of zero or less means no limit, so the branch below leaves such a field
      // alone.
      broken = fmt::format("{} holds invalid UTF-8", o.Path());
    } else if (field->characterLimit > 0 &&
               field->Length() > static_cast<std::size_t>(field->characterLimit)) {
      broken = fmt::format("{} holds {} characters, over its limit of {}", o.Path(),
                           field->Length(), field->characterLimit);
    }
    return broken.empty();
  });
  return broken;
}

}  // namespace

std::string BrokenInvariant(HeadlessDriver& driver) {
  Engine& engine = driver.GetEngine();
  const int scene = engine.ActiveSceneIndex();
  if (scene < 0 || scene >= engine.SceneCount()) return fmt::format("the scene index is {}", scene);
  if (auto broken = CheckStore(engine.Store(), engine.SceneCount()); !broken.empty()) return broken;
  // The gold in memory is checked apart from the stored "Gold", as the two are separate values.
  // Without a wallet object there is nothing to check.
  if (const GoldManager* wallet = GoldManager::instance.Get();
      wallet != nullptr && wallet->gold < 0) {
    return fmt::format("the wallet holds {} gold", wallet->gold);
  }
  if (const Follower* board = Follower::instance.Get()) {
    if (auto broken = CheckCount("the follower count", board->follower); !broken.empty()) {
      return broken;
    }
    const std::int32_t rivals[] = {board->pello, board->mirela, board->marlow,
                                   board->suvi,  board->sani,   board->rasko,
                                   board->tobin, board->nayra,  board->dario};
    for (const std::int32_t count : rivals) {
      // These are integers, so unlike the player's own count they need no test for NaN or
      // infinity.
      if (count < 0) return fmt::format("a rival has {} followers", count);
    }
  }
  if (auto broken = CheckFields(engine); !broken.empty()) return broken;
  // An error is found again on each call for as long as its line stays in the log, so a caller who
  // checks repeatedly clears the log in between, as Monkey::Check does.
  for (const std::string& line : driver.LogLines()) {
    if (line.starts_with("[error]")) return "the log has an error: " + line;
  }
  return {};
}

}  // namespace fenomen::test
