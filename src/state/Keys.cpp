/*
 * Tells from a key's name which type was declared for it, and lists the declarations. TheTable
 * includes state/Keys.def again with macros that record each entry instead of defining an object,
 * so a key added there turns up here too. DeclaredType looks among the single names first and then
 * asks the families.
 */
#include "state/Keys.h"

#include <functional>
#include <unordered_map>

namespace fenomen::keys {

namespace {

struct FamilyEntry {
  std::function<bool(std::string_view)> matches;
  std::string pattern;
  KeyType type;
};

struct Table {
  std::unordered_map<std::string, KeyType> single;
  std::vector<FamilyEntry> families;
};

const Table& TheTable() {
  // Built once, on the first call. It reads the key objects of Keys.h, so that call must come
  // after they are constructed.
  static const Table table = [] {
    Table t;
#define KEY_INT(name, absent) t.single.emplace(name.Name(), KeyType::Int);
#define KEY_FLOAT(name, absent) t.single.emplace(name.Name(), KeyType::Float);
#define KEY_TEXT(name) t.single.emplace(name.Name(), KeyType::Text);
#define FAMILY_INT(code, prefix, suffix) \
  t.families.push_back(                  \
      {[](std::string_view n) { return code.Matches(n); }, code.Pattern(), KeyType::Int});
#define FAMILY_FLOAT(code, prefix, suffix) \
  t.families.push_back(                    \
      {[](std::string_view n) { return code.Matches(n); }, code.Pattern(), KeyType::Float});
#define TEXT_FAMILY_INT(code, prefix) \
  t.families.push_back(               \
      {[](std::string_view n) { return code.Matches(n); }, code.Pattern(), KeyType::Int});
#include "state/Keys.def"
#undef KEY_INT
#undef KEY_FLOAT
#undef KEY_TEXT
#undef FAMILY_INT
#undef FAMILY_FLOAT
#undef TEXT_FAMILY_INT
    return t;
  }();
  return table;
}

}  // namespace

std::string_view KeyTypeName(KeyType type) {
  switch (type) {
    case KeyType::Int:
      return "int";
    case KeyType::Float:
      return "float";
    case KeyType::Text:
      return "text";
  }
  return "?";
}

std::optional<KeyType> DeclaredType(std::string_view name) {
  const Table& table = TheTable();
  if (const auto it = table.single.find(std::string(name)); it != table.single.end()) {
    return it->second;
  }
  // Families are asked in the order of Keys.def; where two match the same name, the earlier one
  // decides.
  for (const FamilyEntry& family : table.families) {
    if (family.matches(name)) return family.type;
  }
  return std::nullopt;
}

std::vector<std::string> DeclaredNames() {
  const Table& table = TheTable();
  std::vector<std::string> names;
  // The single names come in no fixed order, as the map is unordered; the families after them keep
  // theirs.
  for (const auto& [name, type] : table.single)
    names.push_back(name);
  for (const FamilyEntry& family : table.families)
    names.push_back(family.pattern);
  return names;
}

}  // namespace fenomen::keys
