#pragma once

#include <string>

#include "platform/core/FieldCodec.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

class Engine;

// One "object + operation (+ argument)" binding from scene data, as buttons
// and text fields hold them:
//   {"target": "/FenomenManager", "op": "FenomenManager.Right", "arg": 3}
// "target" is a path (relative to the object holding the field, or absolute;
// missing = that object), "op" is "Op" or "Type.Op", "arg" is optional and
// must fit the operation: int (true/false read as 1/0), number, text, or an
// object path.
struct Call {
  Ref<ViewObject> target;
  std::string op;
  OpArg arg;

  // Calls the operation when the target is still alive.
  void Invoke(Engine& engine) const;
};

template <>
struct FieldCodec<Call> {
  static constexpr std::string_view kKind = "call";
  static void Read(const nlohmann::json& v, Call& out, FieldContext& ctx);
};

}  // namespace fenomen
