#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/Key.h"
#include "state/KeyFamily.h"

// The saved keys, one declaration each (the table is state/Keys.def):
//   keys::Gold.Get(store), keys::Last.Has(store), keys::LevelAnswers(5).Set(store, 1)
namespace fenomen::keys {

#define KEY_INT(name, absent) inline const IntKey name{#name, absent};
#define KEY_FLOAT(name, absent) inline const FloatKey name{#name, absent};
#define KEY_TEXT(name) inline const TextKey name{#name};
#define FAMILY_INT(code, prefix, suffix) inline const IntKeyFamily code{prefix, suffix};
#define FAMILY_FLOAT(code, prefix, suffix) inline const FloatKeyFamily code{prefix, suffix};
#define TEXT_FAMILY_INT(code, prefix) inline const IntTextKeyFamily code{prefix};
#include "state/Keys.def"
#undef KEY_INT
#undef KEY_FLOAT
#undef KEY_TEXT
#undef FAMILY_INT
#undef FAMILY_FLOAT
#undef TEXT_FAMILY_INT

// The nine rivals in their fixed order.
inline const std::array<const IntKey*, 9> kRivals = {&pello, &mirela, &marlow, &suvi, &sani,
                                                     &rasko, &tobin,  &nayra,  &dario};

enum class KeyType { Int, Float, Text };
std::string_view KeyTypeName(KeyType type);

// The declared type of a stored key's name (a single key or a family
// member); nothing for a name the game never declared.
std::optional<KeyType> DeclaredType(std::string_view name);

// Every declaration, families as "prefix<n>suffix".
std::vector<std::string> DeclaredNames();

}  // namespace fenomen::keys
