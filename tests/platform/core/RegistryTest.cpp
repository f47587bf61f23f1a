/*
 * Binds operations on a component type and reaches them two ways: by name through the engine, and
 * from a Button's onClick list in scene data. The fixture fills the registry before it builds the
 * engine on it. Each test then loads a one-object scene and reads back what the operations left in
 * its Shelf.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/core/Button.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "support/TempDir.h"

namespace fenomen {
namespace {

// A shelf of goods, one operation per row of a catalogue.
class Shelf : public Behaviour {
 public:
  std::vector<std::string> bought;
  int stocked = 0;
  std::string note;
};

struct Good {
  const char* handler;
  const char* name;
};
// The operations bound below keep references to these rows, so the table needs static storage.
constexpr std::array<Good, 3> kGoods = {
    {{"Garden_Pool", "pool"}, {"Garden_Swing", "swing"}, {"Kitchen_Fridge", "fridge"}}};

class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest() {
    RegisterCoreTypes(registry_);
    auto shelf = registry_.Add<Shelf>("Shelf");
    for (const Good& good : kGoods) {
      // Each row yields two operations, such as "Garden_Pool" and "Garden_PoolComplete". The
      // capture refers to the row in kGoods, not to the loop variable, so it stays valid after the
      // loop.
      shelf.Op(good.handler, [&good](Shelf& s) { s.bought.push_back(good.name); });
      shelf.Op(std::string(good.handler) + "Complete",
               [&good](Shelf& s) { s.bought.push_back(std::string(good.name) + " arrived"); });
    }
    // The second parameter of the callable sets the argument kind: Stock takes an int, Note a
    // text.
    shelf.Op("Stock", [](Shelf& s, int count) { s.stocked += count; })
        .Op("Note", [](Shelf& s, const std::string& text) { s.note = text; });
    engine_ = std::make_unique<Engine>(registry_, EngineConfig{"", dir_.Path(), 1, false});
  }

  // Members are destroyed in reverse order, so the engine goes before the registry and folder it
  // was given.
  test::TempDir dir_;
  Registry registry_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(RegistryTest, ALoopOverACatalogueBindsOneOperationPerRowReachedByName) {
  ASSERT_TRUE(engine_->LoadSceneDocument(nlohmann::json::parse(R"({"objects": [
    {"name": "Shop", "components": [{"type": "Shelf"}]}]})"),
                                         "shop.json"));
  ViewObject* shop = engine_->FindPath("/Shop");
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(engine_->CallOperation(*shop, "Garden_Swing"));
  // An operation name may be qualified by its component type.
  EXPECT_TRUE(engine_->CallOperation(*shop, "Shelf.Kitchen_FridgeComplete"));
  EXPECT_TRUE(engine_->CallOperation(*shop, "Stock", OpArg{3}));
  EXPECT_FALSE(engine_->CallOperation(*shop, "Garden_Sauna"));
  const Shelf* shelf = shop->Get<Shelf>();
  EXPECT_THAT(shelf->bought, ::testing::ElementsAre("swing", "fridge arrived"));
  EXPECT_EQ(shelf->stocked, 3);
}

TEST_F(RegistryTest, SceneCallsToCallableOperationsCheckTheirArgumentKind) {
  ASSERT_TRUE(engine_->LoadSceneDocument(nlohmann::json::parse(R"({"objects": [
    {"name": "Shop", "size": [100, 100], "components": [{"type": "Shelf"},
      {"type": "Button", "onClick": [{"op": "Note", "arg": "sale"}, {"op": "Garden_Pool"},
                                     {"op": "Stock", "arg": 2}]}]}]})"),
                                         "shop.json"));
  ViewObject* shop = engine_->FindPath("/Shop");
  ASSERT_NE(shop, nullptr);
  // One click runs all three onClick entries, each with its own kind of argument or none.
  EXPECT_EQ(engine_->GetInput().ClickObject(*shop).outcome, ClickOutcome::Clicked);
  const Shelf* shelf = shop->Get<Shelf>();
  EXPECT_EQ(shelf->note, "sale");
  EXPECT_THAT(shelf->bought, ::testing::ElementsAre("pool"));
  EXPECT_EQ(shelf->stocked, 2);

  // A text where the operation takes an int is a data error naming the place.
  EXPECT_FALSE(engine_->LoadSceneDocument(nlohmann::json::parse(R"({"objects": [
    {"name": "Shop", "components": [{"type": "Shelf"},
      {"type": "Button", "onClick": [{"op": "Stock", "arg": "two"}]}]}]})"),
                                          "bad.json"));
  // The mismatch is found while loading; no click is needed.
  EXPECT_TRUE(engine_->GetLog().Contains("operation \"Stock\" expects int, got text"));
}

}  // namespace
}  // namespace fenomen
