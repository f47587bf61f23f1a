#include "level/LgChanger.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/services/Localisation.h"
#include "platform/services/PlatformServices.h"

namespace fenomen {

void LgChanger::OnEnable() {
  const Localisation& languages = GetEngine().Services().Languages();
  const auto& list = languages.AvailableLanguages();
  const auto at = std::find(list.begin(), list.end(), languages.SelectedLanguage());
  currentlg = at == list.end() ? 0 : static_cast<int>(at - list.begin());
  if (label && label->textId.empty()) label->SetTextId("language.name");
}

void LgChanger::Change() {
  Localisation& languages = GetEngine().Services().Languages();
  const auto& list = languages.AvailableLanguages();
  if (list.empty()) return;
  // Round the languages there are, so no press lands on nothing. The
  // service's listeners show every text in it and keep the choice.
  currentlg = currentlg + 1 >= static_cast<int>(list.size()) ? 0 : currentlg + 1;
  languages.Select(list[static_cast<std::size_t>(currentlg)]);
}

void LgChanger::Bind(Registry& registry) {
  registry.Add<LgChanger>("LgChanger")
      .Field("currentlg", &LgChanger::currentlg)
      .Field("label", &LgChanger::label)
      .Op("Change", &LgChanger::Change);
}

}  // namespace fenomen
