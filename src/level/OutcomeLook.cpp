/*
 * OnEnable reads the level's choice once and sets both lists from that one flag, so a choice made
 * while the object is showing changes nothing until the next enable.
 */
#include "level/OutcomeLook.h"

#include "level/LevelChoice.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void OutcomeLook::OnEnable() {
  const LevelChoice* choice = LevelChoice::instance.Get();
  const bool flopped = choice != nullptr && choice->Flopped();
  for (const Ref<ViewObject>& object : hit) {
    if (object) object->SetActive(!flopped);
  }
  // Runs second, so an object in both lists ends up as flop sets it.
  for (const Ref<ViewObject>& object : flop) {
    if (object) object->SetActive(flopped);
  }
}

void OutcomeLook::Bind(Registry& registry) {
  registry.Add<OutcomeLook>("OutcomeLook")
      .Field("hit", &OutcomeLook::hit)
      .Field("flop", &OutcomeLook::flop);
}

}  // namespace fenomen
