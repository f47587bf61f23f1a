/*
 * Restores the stored language and keeps the store in step with later selections. ApplyKept
 * settles the starting language and then registers a callback that stores each selected code.
 * Select and SelectAt only pass the request to the engine and write nothing to the store
 * themselves.
 */
#include "services/LanguageChoice.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/Localisation.h"
#include "platform/services/PlatformServices.h"
#include "state/Keys.h"

namespace fenomen::language {

void ApplyKept(Engine& engine) {
  Localisation& languages = engine.Services().Languages();
  const std::string kept = keys::Language.Get(engine.Store());
  if (languages.IsAvailable(kept)) {
    engine.SelectLanguage(kept);
  } else {
    // A first start, or a kept language this build no longer has.
    keys::Language.Set(engine.Store(), languages.SelectedLanguage());
  }
  // From now on every selection is kept, whoever makes it.
  languages.OnSelected([&engine](const std::string& code) {
    // Writes only when the code differs, so choosing the kept language again causes no store
    // write.
    if (keys::Language.Get(engine.Store()) != code) keys::Language.Set(engine.Store(), code);
  });
}

bool Select(Engine& engine, std::string_view code) {
  return engine.SelectLanguage(code);
}

bool SelectAt(Engine& engine, int position) {
  const auto& list = engine.Services().Languages().AvailableLanguages();
  if (position < 0 || position >= static_cast<int>(list.size())) return false;
  return Select(engine, list[static_cast<std::size_t>(position)]);
}

int SelectedPosition(Engine& engine) {
  const Localisation& languages = engine.Services().Languages();
  const auto& list = languages.AvailableLanguages();
  const auto at = std::find(list.begin(), list.end(), languages.SelectedLanguage());
  // A selected language that is not in the list also gives 0, the same as the first entry.
  return at == list.end() ? 0 : static_cast<int>(at - list.begin());
}

}  // namespace fenomen::language
