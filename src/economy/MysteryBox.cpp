/*
 * Handles the box's button in one pass: it stores the win, closes the pop-up and opens the house.
 */
#include "economy/MysteryBox.h"

#include "house/HouseScreen.h"
#include "level/FenomenManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "state/Keys.h"

namespace fenomen {

void MysteryBox::MysteryBoxButton() {
  if (FenomenManager* level = FenomenManager::instance.Get()) level->tweenSkinCheckBool = false;
  // Stored before ShowStatue runs, so the statue already counts as won when the house opens.
  keys::GirlStatue.Set(Store(), 1);
  if (panel) panel->SetActive(false);
  house::ShowStatue(GetEngine());
}

void MysteryBox::Bind(Registry& registry) {
  registry.Add<MysteryBox>("MysteryBox")
      .Field("panel", &MysteryBox::panel)
      .Op("MysteryBoxButton", &MysteryBox::MysteryBoxButton);
}

}  // namespace fenomen
