/*
 * Turns type names found in data into live behaviours and reads loosely typed operation arguments.
 * Each registration stores one TypeInfo in an owning list and points two indexes at it, one by
 * name and one by C++ type; lookup, creation and tagging then go through those indexes. A
 * behaviour gets its type_ pointer from Create or from Attach, and entries are never removed, so
 * that pointer holds as long as the registry does.
 */
#include "platform/core/Registry.h"

#include <algorithm>
#include <stdexcept>

namespace fenomen {

float AsFloat(const OpArg& arg) {
  if (std::holds_alternative<float>(arg)) return std::get<float>(arg);
  if (std::holds_alternative<int>(arg)) return static_cast<float>(std::get<int>(arg));
  return 0;
}

// The fallback is static, so that reference outlives the call; otherwise the result points into
// arg and lives only as long as arg does.
const std::string& AsText(const OpArg& arg) {
  static const std::string kEmpty;
  return std::holds_alternative<std::string>(arg) ? std::get<std::string>(arg) : kEmpty;
}

ViewObject* AsObject(const OpArg& arg) {
  return std::holds_alternative<Ref<ViewObject>>(arg) ? std::get<Ref<ViewObject>>(arg).Get()
                                                      : nullptr;
}

std::string_view ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::Text:
      return "text";
    case ArgKind::Object:
      return "object";
  }
  return "no argument";
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const auto& f : fields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
  for (const auto& o : operations) {
    if (o.name == op) return &o;
  }
  return nullptr;
}

TypeInfo& Registry::Insert(std::string name, std::type_index type) {
  // Both indexes are checked before anything is stored, so a refused registration leaves the
  // registry unchanged.
  if (byName_.count(name) != 0 || byType_.count(type) != 0) {
    // Registering twice is a programming error caught on the first run.
    throw std::logic_error("behaviour type registered twice: " + name);
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  // The TypeInfo sits on the heap and keeps its address when types_ grows, which the indexes and
  // builders rely on.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[raw->name] = raw;
  byType_[type] = raw;
  return *raw;
}

void Registry::ResetStatics() const {
  for (const auto& reset : staticResets_)
    reset();
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::TypeNames() const {
  std::vector<std::string> names;
  for (const auto& t : types_)
    names.push_back(t->name);
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<Behaviour> Registry::Create(std::string_view name) const {
  const TypeInfo* info = Find(name);
  // A type that is not default constructible is registered without a create function, so it ends
  // here as null too.
  if (info == nullptr || !info->create) return nullptr;
  auto b = info->create();
  b->type_ = info;
  return b;
}

void Registry::Attach(Behaviour& behaviour) const {
  // The lookup is by exact type: an unregistered subclass of a registered type gets null, not its
  // base's entry.
  behaviour.type_ = Find(std::type_index(typeid(behaviour)));
}

}  // namespace fenomen
