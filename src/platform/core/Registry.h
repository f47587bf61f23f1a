#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"

namespace fenomen {

class ViewObject;

// The argument an operation is called with: none, int, float, text or object.
using OpArg = std::variant<std::monostate, int, float, std::string, Ref<ViewObject>>;
enum class ArgKind { None, Int, Float, Text, Object };
std::string_view ArgKindName(ArgKind kind);

// An argument read as the kind an operation takes (a missing one reads 0,
// empty or null; an int passed to a float operation converts).
float AsFloat(const OpArg& arg);
const std::string& AsText(const OpArg& arg);
ViewObject* AsObject(const OpArg& arg);

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Behaviour&, const OpArg&)> call;
};

struct FieldInfo {
  std::string name;
  std::string kind;  // for messages: "int", "float", "object reference", ...
  std::function<void(Behaviour&, const nlohmann::json&, FieldContext&)> bind;
};

// A registered behaviour type: how to create it, its data fields and its
// operations by name.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Behaviour>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Whether the type has its own Update / FixedUpdate: the frame loop calls
  // only those that do (most widgets have neither).
  bool hasUpdate = true;
  bool hasFixedUpdate = true;

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view op) const;
};

template <typename T>
class TypeBuilder;

// The argument a callable operation takes after the behaviour: void for
// none, else int, float, const std::string& or ViewObject*.
template <typename F>
struct OpCallableArg : OpCallableArg<decltype(&F::operator())> {};
template <typename C, typename Self>
struct OpCallableArg<void (C::*)(Self&) const> {
  using Arg = void;
};
template <typename C, typename Self, typename A>
struct OpCallableArg<void (C::*)(Self&, A) const> {
  using Arg = std::remove_cvref_t<A>;
};

// Every behaviour type the game can build from data, registered once at start
// through explicit per-feature lists (no static self-registration).
class Registry {
 public:
  template <typename T>
  TypeBuilder<T> Add(std::string name);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<std::string> TypeNames() const;

  // Process-wide switches of the game (a flag on a class, an ad placement
  // number) that must start from their defaults in every engine: a type adds
  // its reset next to its binding, and each new engine runs them all.
  void AddStaticReset(std::function<void()> reset) { staticResets_.push_back(std::move(reset)); }
  void ResetStatics() const;

  // Creates a behaviour of a registered type (null for an unknown name).
  std::unique_ptr<Behaviour> Create(std::string_view name) const;
  // Tags a behaviour made by code with its registered type, if any.
  void Attach(Behaviour& behaviour) const;

 private:
  TypeInfo& Insert(std::string name, std::type_index type);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::vector<std::function<void()>> staticResets_;
};

// Declares a type's fields and operations:
//   registry.Add<Spinner>("Spinner")
//       .Field("speed", &Spinner::speed)
//       .Field("target", &Spinner::target)
//       .Op("Spin", &Spinner::Spin);
// An operation may also be a callable taking the behaviour (and one argument),
// so a loop over a catalogue can bind one operation per row:
//   for (const Prop& p : kProps)
//     type.Op(p.handler, [&p](House& house) { house.Buy(p); });
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <typename M>
  TypeBuilder& Field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = std::string(FieldCodec<M>::kKind);
    f.bind = [member](Behaviour& b, const nlohmann::json& value, FieldContext& ctx) {
      FieldCodec<M>::Read(value, static_cast<T&>(b).*member, ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field reached through a callable returning a reference to it, so a
  // loop can bind one field per row:
  //   type.Field("mile" + n, [i](Panel& p) -> Ref<ViewObject>& { return p.mile[i]; });
  template <typename F>
  requires std::is_class_v<F> TypeBuilder& Field(std::string name, F access) {
    using M = std::remove_reference_t<std::invoke_result_t<F, T&>>;
    FieldInfo f;
    f.name = name;
    f.kind = std::string(FieldCodec<M>::kKind);
    f.bind = [access](Behaviour& b, const nlohmann::json& value, FieldContext& ctx) {
      FieldCodec<M>::Read(value, access(static_cast<T&>(b)), ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& Op(std::string name, void (T::*fn)()) {
    return AddOp(std::move(name), ArgKind::None,
                 [fn](Behaviour& b, const OpArg&) { (static_cast<T&>(b).*fn)(); });
  }
  TypeBuilder& Op(std::string name, void (T::*fn)(int)) {
    return AddOp(std::move(name), ArgKind::Int, [fn](Behaviour& b, const OpArg& a) {
      (static_cast<T&>(b).*fn)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
    });
  }
  TypeBuilder& Op(std::string name, void (T::*fn)(float)) {
    return AddOp(std::move(name), ArgKind::Float,
                 [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(AsFloat(a)); });
  }
  TypeBuilder& Op(std::string name, void (T::*fn)(const std::string&)) {
    return AddOp(std::move(name), ArgKind::Text,
                 [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(AsText(a)); });
  }
  // A callable: [](T& self) {...} or [](T& self, int / float /
  // const std::string& / ViewObject* arg) {...}.
  template <typename F>
  requires std::is_class_v<F> TypeBuilder& Op(std::string name, F fn) {
    using A = typename OpCallableArg<F>::Arg;
    if constexpr (std::is_void_v<A>) {
      return AddOp(std::move(name), ArgKind::None,
                   [fn](Behaviour& b, const OpArg&) { fn(static_cast<T&>(b)); });
    } else if constexpr (std::is_same_v<A, int>) {
      return AddOp(std::move(name), ArgKind::Int, [fn](Behaviour& b, const OpArg& a) {
        fn(static_cast<T&>(b), std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
      });
    } else if constexpr (std::is_same_v<A, float>) {
      return AddOp(std::move(name), ArgKind::Float,
                   [fn](Behaviour& b, const OpArg& a) { fn(static_cast<T&>(b), AsFloat(a)); });
    } else if constexpr (std::is_same_v<A, std::string>) {
      return AddOp(std::move(name), ArgKind::Text,
                   [fn](Behaviour& b, const OpArg& a) { fn(static_cast<T&>(b), AsText(a)); });
    } else {
      static_assert(std::is_same_v<A, ViewObject*>,
                    "an operation takes none, int, float, text or object");
      return AddOp(std::move(name), ArgKind::Object,
                   [fn](Behaviour& b, const OpArg& a) { fn(static_cast<T&>(b), AsObject(a)); });
    }
  }

  TypeBuilder& Op(std::string name, void (T::*fn)(ViewObject*)) {
    return AddOp(std::move(name), ArgKind::Object,
                 [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(AsObject(a)); });
  }

 private:
  TypeBuilder& AddOp(std::string name, ArgKind kind,
                     std::function<void(Behaviour&, const OpArg&)> call) {
    info_.operations.push_back({std::move(name), kind, std::move(call)});
    return *this;
  }
  TypeInfo& info_;
};

template <typename T>
TypeBuilder<T> Registry::Add(std::string name) {
  static_assert(std::is_base_of_v<Behaviour, T>, "registered types are behaviours");
  TypeInfo& info = Insert(std::move(name), typeid(T));
  // &T::Update names Behaviour's own member unless T or a base between them
  // declares one.
  info.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
  info.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
  if constexpr (std::is_default_constructible_v<T>) {
    info.create = [] { return std::make_unique<T>(); };
  }
  return TypeBuilder<T>(info);
}

}  // namespace fenomen
