#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;

// The language switch of the settings panel: each press selects the next
// language the game lists, after the last the first again, and its label
// names the one selected.
class LgChanger : public Behaviour {
 public:
  static void Bind(Registry& registry);

  int currentlg = 0;  // the selected language's position in the list
  Ref<Text> label;
  // Each language's own name by its code ({"en": "English"}); a language
  // missing here shows its code.
  nlohmann::json languageNames = nlohmann::json::object();

  void OnEnable() override;
  void Change();

 private:
  void ShowSelected();
};

}  // namespace fenomen
