#pragma once

#include <string_view>

namespace fenomen {

class Engine;

// The player's language, kept in the save under "Language". The first start
// keeps the system's language (English when it is not one of the game's);
// later starts use the kept one, whatever the environment says.
namespace language {

// Selects the kept language, or keeps the system's on a first start; from
// then on each selection (Localisation::Select, from anywhere) is kept.
void ApplyKept(Engine& engine);
// Selects an available language, keeps it and shows every text in it; false
// (and no change) for one that is not available.
bool Select(Engine& engine, std::string_view code);
// Selects the language at `position` in the list of available languages;
// false (and no change) past its end.
bool SelectAt(Engine& engine, int position);
// The position of the selected language in the list.
int SelectedPosition(Engine& engine);

}  // namespace language
}  // namespace fenomen
