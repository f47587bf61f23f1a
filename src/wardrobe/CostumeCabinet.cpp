/*
 * Draws the cabinet from the stored costume states and turns its buttons into store writes or
 * video requests. One table of member pointers, kViews, runs parallel to the costume table, so the
 * same loops redraw the views and bind their fields and operations. Selecting a costume stores it,
 * moves the tick, dresses the heroine and closes the panel.
 */
#include "wardrobe/CostumeCabinet.h"

#include <array>
#include <string>

#include "ads/RewardedRequest.h"
#include "house/HouseScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "services/SFXManager.h"
#include "wardrobe/CostumeStates.h"
#include "wardrobe/CostumeTable.h"

namespace fenomen {

namespace {

using C = CostumeCabinet;

// Pointers to members, not to objects: `this->*kViews[i].tick` picks the field from the cabinet at
// hand. Row i must belong to costume i of Costumes(); a row out of order would still compile and
// show one costume's state on another's views.
struct Views {
  Ref<ViewObject> C::*button1;
  Ref<ViewObject> C::*button2;
  Ref<ViewObject> C::*select;
  Ref<ViewObject> C::*tick;
};

// In the wardrobe's table order.
constexpr std::array<Views, wardrobe::kCostumes> kViews = {{
    {&C::bunnyButton1, &C::bunnyButton2, &C::bunnySelect, &C::bunnyTick},
    {&C::militaryButton1, &C::militaryButton2, &C::militarySelect, &C::militaryTick},
    {&C::uniformButton1, &C::uniformButton2, &C::uniformSelect, &C::uniformTick},
    {&C::cardyButton1, &C::cardyButton2, &C::cardySelect, &C::cardyTick},
    {&C::goatButton1, &C::goatButton2, &C::goatSelect, &C::goatTick},
    {&C::creamButton1, &C::creamButton2, &C::creamSelect, &C::creamTick},
    {&C::vampirButton1, &C::vampirButton2, &C::vampirSelect, &C::vampirTick},
    {&C::meatButton1, &C::meatButton2, &C::meatSelect, &C::meatTick},
    {&C::harleyButton1, &C::harleyButton2, &C::harleySelect, &C::harleyTick},
    {&C::pumpkinButton1, &C::pumpkinButton2, &C::pumpkinSelect, &C::pumpkinTick},
    {&C::gypsyButton1, &C::gypsyButton2, &C::gypsySelect, &C::gypsyTick},
    {&C::lgbtButton1, &C::lgbtButton2, &C::lgbtSelect, &C::lgbtTick},
    {&C::bruskoButton1, &C::bruskoButton2, &C::bruskoSelect, &C::bruskoTick},
}};

// A view left unset in the scene is skipped.
void Show(const Ref<ViewObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void CostumeCabinet::OnEnable() {
  CostumeCabinetCheck();
}

void CostumeCabinet::Start() {
  CostumeCabinetCheck();
}

// Only owned costumes have their two looks switched. A locked one is left alone, so this never
// turns an owned look back into a locked one.
void CostumeCabinet::CostumeCabinetCheck() {
  const PrefStore& store = Store();
  const auto costumes = wardrobe::Costumes();
  for (std::size_t i = 0; i < costumes.size(); ++i) {
    if (wardrobe::StateOf(store, costumes[i]) <= 0) continue;  // as the scene placed it
    Show(this->*kViews[i].button1, false);
    Show(this->*kViews[i].button2, true);
  }
  ShowTicks();
}

void CostumeCabinet::ShowTicks() {
  const PrefStore& store = Store();
  const auto costumes = wardrobe::Costumes();
  for (std::size_t i = 0; i < costumes.size(); ++i) {
    // Tick and select button are always opposites. This runs for locked costumes too, whose select
    // button is therefore switched on.
    const bool worn = wardrobe::StateOf(store, costumes[i]) == 2;
    Show(this->*kViews[i].tick, worn);
    Show(this->*kViews[i].select, !worn);
  }
}

void CostumeCabinet::Select(const wardrobe::Costume& costume) {
  // The store is written first: ShowTicks reads it back, and TweenAndCloseCabinet is not told
  // which costume was chosen.
  wardrobe::PutOn(Store(), costume);
  ShowTicks();
  TweenAndCloseCabinet();
}

void CostumeCabinet::AskForVideo(const wardrobe::Costume& costume) {
  if (SFXManager* sfx = SFXManager::instance.Get()) sfx->Pop();
  if (!RequestRewardedVideo(costume.placement)) {
    GetLog().Warning("CostumeCabinet: no ad controller on stage for the {} costume", costume.name);
  }
}

void CostumeCabinet::TweenAndCloseCabinet() {
  house::DressHeroine(GetEngine());
  GetObject().SetActive(false);
}

void CostumeCabinet::Bind(Registry& registry) {
  auto type = registry.Add<CostumeCabinet>("CostumeCabinet");
  const auto costumes = wardrobe::Costumes();
  for (std::size_t i = 0; i < costumes.size(); ++i) {
    const wardrobe::Costume& costume = costumes[i];
    // Builds the scene's field names from the table's prefix: "bunny" gives bunnyButton1,
    // bunnyButton2, bunnySelect and bunnyTick. A changed prefix would no longer match the names
    // stored there.
    const std::string field = costume.field;
    type.Field(field + "Button1", kViews[i].button1)
        .Field(field + "Button2", kViews[i].button2)
        .Field(field + "Select", kViews[i].select)
        .Field(field + "Tick", kViews[i].tick);
    // The operation is "BunnySelect" for Bunny. Capturing by reference works because the costume
    // is an element of the static table, which outlives this loop and the registered operations.
    type.Op(std::string(costume.name) + "Select", [&costume](C& c) { c.Select(costume); });
    // Vampir has no button of its own: a milestone gives it.
    if (costume.placement != 0) {
      type.Op(costume.name, [&costume](C& c) { c.AskForVideo(costume); });
    }
  }
  type.Op("CostumeCabinetCheck", &C::CostumeCabinetCheck)
      .Op("TweenAndCloseCabinet", &C::TweenAndCloseCabinet);
}

}  // namespace fenomen
