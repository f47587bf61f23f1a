/*
 * Writes the raw scene index at Start, so scene 12 shows "12"; an object without a Text gets a
 * logged warning with its path instead.
 */
#include "level/CustomLevelText.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void CustomLevelText::Start() {
  if (Text* text = GetObject().Get<Text>()) {
    text->SetText(std::to_string(GetEngine().ActiveSceneIndex()));
  } else {
    GetLog().Warning("CustomLevelText: no Text on {}", GetObject().Path());
  }
}

void CustomLevelText::Bind(Registry& registry) {
  registry.Add<CustomLevelText>("CustomLevelText");
}

}  // namespace fenomen
