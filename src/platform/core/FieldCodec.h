#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

class Engine;

// A fault in a scene, template or content file: which file, where in it, why.
class SceneDataError : public std::runtime_error {
 public:
  SceneDataError(std::string file, std::string place, std::string reason)
      : std::runtime_error(file + ": " + place + ": " + reason),
        file_(std::move(file)),
        place_(std::move(place)),
        reason_(std::move(reason)) {}
  const std::string& File() const { return file_; }
  const std::string& Place() const { return place_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string file_;
  std::string place_;
  std::string reason_;
};

// What a field binder may ask of the scene loader while it reads one field.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Stops the load with an error at the current place.
  [[noreturn]] virtual void Fail(const std::string& reason) = 0;
  // Runs `step` once the whole tree exists (references), at the same place.
  virtual void Defer(std::function<void(FieldContext&)> step) = 0;
  // Resolves a path from the object that holds the field ("/Canvas/X" from the
  // top, "Child/#2", ".."); fails with "dangling reference" or "bad child index".
  virtual ViewObject& Resolve(std::string_view path) = 0;
  virtual ViewObject& Owner() = 0;
  virtual Engine& GetEngine() = 0;
};

std::string_view JsonTypeName(const nlohmann::json& value);
// Parses "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with components 0..1.
bool ParseColor(const nlohmann::json& value, Color& out);
// A JSON number that a finite 32-bit float holds; false for anything else
// (not a number, or too large: 1e300 would turn into infinity).
bool JsonToFloat(const nlohmann::json& value, float& out);
// A JSON whole number in the 32-bit signed range; false for anything else
// (18446744073709551615 must not wrap to -1).
bool JsonToInt32(const nlohmann::json& value, std::int32_t& out);
// The value as JSON text for an error message, cut to a readable length.
std::string JsonSnippet(const nlohmann::json& value);

// How one field type reads from scene data. Specialise for new field types.
template <typename M, typename Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static constexpr std::string_view kKind = "bool";
  static void Read(const nlohmann::json& v, bool& out, FieldContext& ctx) {
    if (!v.is_boolean())
      ctx.Fail("wrong value type: expected bool, got " + std::string(JsonTypeName(v)));
    out = v.get<bool>();
  }
};

template <>
struct FieldCodec<int> {
  static constexpr std::string_view kKind = "int";
  static void Read(const nlohmann::json& v, int& out, FieldContext& ctx) {
    if (!v.is_number_integer()) {
      ctx.Fail("wrong value type: expected int, got " + std::string(JsonTypeName(v)));
    }
    std::int32_t value = 0;
    if (!JsonToInt32(v, value)) ctx.Fail("wrong value type: int out of range, got " + v.dump());
    out = value;
  }
};

template <>
struct FieldCodec<float> {
  static constexpr std::string_view kKind = "float";
  static void Read(const nlohmann::json& v, float& out, FieldContext& ctx) {
    if (!v.is_number()) {
      ctx.Fail("wrong value type: expected number, got " + std::string(JsonTypeName(v)));
    }
    if (!JsonToFloat(v, out)) ctx.Fail("wrong value type: number out of range, got " + v.dump());
  }
};

template <>
struct FieldCodec<std::string> {
  static constexpr std::string_view kKind = "text";
  static void Read(const nlohmann::json& v, std::string& out, FieldContext& ctx) {
    if (!v.is_string()) {
      ctx.Fail("wrong value type: expected text, got " + std::string(JsonTypeName(v)));
    }
    out = v.get<std::string>();
  }
};

template <>
struct FieldCodec<Vec2> {
  static constexpr std::string_view kKind = "vector [x, y]";
  static void Read(const nlohmann::json& v, Vec2& out, FieldContext& ctx) {
    Vec2 value;
    if (!v.is_array() || v.size() != 2 || !JsonToFloat(v[0], value.x) ||
        !JsonToFloat(v[1], value.y)) {
      ctx.Fail("wrong value type: expected [x, y] (numbers in range), got " + JsonSnippet(v));
    }
    out = value;
  }
};

template <>
struct FieldCodec<Color> {
  static constexpr std::string_view kKind = "colour";
  static void Read(const nlohmann::json& v, Color& out, FieldContext& ctx) {
    if (!ParseColor(v, out)) {
      ctx.Fail("wrong value type: expected a colour \"#rrggbb(aa)\" or [r, g, b, a], got " +
               JsonSnippet(v));
    }
  }
};

template <>
struct FieldCodec<nlohmann::json> {
  static constexpr std::string_view kKind = "data";
  static void Read(const nlohmann::json& v, nlohmann::json& out, FieldContext&) { out = v; }
};

// The path of a reference field: false (and `out` reset) for null, a load
// error for anything but text.
template <typename R>
bool ReadReferencePath(const nlohmann::json& v, R& out, std::string& path, FieldContext& ctx) {
  if (v.is_null()) {
    out.Reset();
    return false;
  }
  if (!v.is_string()) {
    ctx.Fail("wrong value type: expected an object path, got " + std::string(JsonTypeName(v)));
  }
  path = v.get<std::string>();
  return true;
}

// An object reference: a path, resolved once the whole tree exists.
template <>
struct FieldCodec<Ref<ViewObject>> {
  static constexpr std::string_view kKind = "object reference";
  static void Read(const nlohmann::json& v, Ref<ViewObject>& out, FieldContext& ctx) {
    std::string path;
    if (!ReadReferencePath(v, out, path, ctx)) return;
    ctx.Defer([&out, path](FieldContext& c) { out = Ref<ViewObject>(c.Resolve(path)); });
  }
};

// A component reference: the path of an object holding a component of type T.
template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, ViewObject>>> {
  static constexpr std::string_view kKind = "component reference";
  static void Read(const nlohmann::json& v, Ref<T>& out, FieldContext& ctx) {
    std::string path;
    if (!ReadReferencePath(v, out, path, ctx)) return;
    ctx.Defer([&out, path](FieldContext& c) {
      ViewObject& o = c.Resolve(path);
      T* component = o.Get<T>();
      if (component == nullptr) {
        c.Fail("dangling reference: " + path + " has no component of the expected type");
      }
      out = Ref<T>(component);
    });
  }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static constexpr std::string_view kKind = "list";
  static void Read(const nlohmann::json& v, std::vector<T>& out, FieldContext& ctx) {
    if (!v.is_array()) {
      ctx.Fail("wrong value type: expected a list, got " + std::string(JsonTypeName(v)));
    }
    // Sized first: deferred reference steps keep the address of each element.
    out.clear();
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
      FieldCodec<T>::Read(v[i], out[i], ctx);
  }
};

}  // namespace fenomen
