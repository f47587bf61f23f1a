#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;

// The language switch of the settings panel: each press selects the next
// language the game lists, after the last the first again. Its label shows
// "language.name", each language's own name, so it follows the language
// however it was selected.
class LgChanger : public Behaviour {
 public:
  static void Bind(Registry& registry);

  int currentlg = 0;  // the selected language's position in the list
  Ref<Text> label;

  void OnEnable() override;
  void Change();
};

}  // namespace fenomen
