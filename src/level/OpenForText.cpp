/*
 * OpenText, registered as an op under its own name, activates the bound textObj and does nothing
 * while that reference is empty.
 */
#include "level/OpenForText.h"

#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void OpenForText::OpenText() {
  if (textObj) textObj->SetActive(true);
}

void OpenForText::Bind(Registry& registry) {
  registry.Add<OpenForText>("OpenForText")
      .Field("textObj", &OpenForText::textObj)
      .Op("OpenText", &OpenForText::OpenText);
}

}  // namespace fenomen
