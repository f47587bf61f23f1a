/*
 * Reads a call from scene data and later invokes it on its target. Reading has two stages: the
 * JSON shape is checked at once, while the target, the operation and the argument are settled in a
 * deferred step, because the operation found on the target decides which type the argument must
 * have.
 */
#include "platform/core/Call.h"

#include <cstdint>
#include <cstdlib>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/OperationLookup.h"

namespace fenomen {

// A call whose target is unset or gone does nothing.
void Call::Invoke(Engine& engine) const {
  if (ViewObject* t = target.Get()) engine.CallOperation(*t, op, arg);
}

namespace {

[[noreturn]] void FailArg(FieldContext& ctx, const std::string& op, ArgKind kind,
                          const nlohmann::json& arg) {
  const std::string got = arg.is_null() ? "none" : std::string(JsonTypeName(arg));
  ctx.Fail("wrong value type: operation \"" + op + "\" expects " + std::string(ArgKindName(kind)) +
           ", got " + got);
  std::abort();  // Fail throws; the compiler cannot see that through the virtual call
}

// Converts the JSON argument to the kind the operation takes. The cases need no break, since each
// one returns or ends in FailArg, which does not return.
OpArg ReadArg(FieldContext& ctx, const std::string& op, ArgKind kind, const nlohmann::json& arg) {
  switch (kind) {
    case ArgKind::None:
      if (!arg.is_null()) FailArg(ctx, op, kind, arg);
      return {};
    case ArgKind::Int:
      // Lets data write true or false for an operation that takes an int flag. A number with a
      // fraction part, even 3.0, is not an integer in JSON terms and fails below.
      if (arg.is_boolean()) return arg.get<bool>() ? 1 : 0;
      if (arg.is_number_integer()) {
        std::int32_t value = 0;
        if (!JsonToInt32(arg, value)) ctx.Fail("wrong value type: int out of range");
        return value;
      }
      FailArg(ctx, op, kind, arg);
    case ArgKind::Float:
      // Whole numbers are accepted here too, so 3 is read as 3.0.
      if (arg.is_number()) {
        float value = 0;
        if (!JsonToFloat(arg, value)) ctx.Fail("wrong value type: number out of range");
        return value;
      }
      FailArg(ctx, op, kind, arg);
    case ArgKind::Text:
      if (arg.is_string()) return arg.get<std::string>();
      FailArg(ctx, op, kind, arg);
    case ArgKind::Object:
      if (arg.is_string()) return Ref<ViewObject>(ctx.Resolve(arg.get_ref<const std::string&>()));
      FailArg(ctx, op, kind, arg);
  }
  FailArg(ctx, op, kind, arg);
}

}  // namespace

void FieldCodec<Call>::Read(const nlohmann::json& v, Call& out, FieldContext& ctx) {
  if (!v.is_object()) {
    ctx.Fail("wrong value type: expected a call {\"target\", \"op\", \"arg\"}, got " +
             std::string(JsonTypeName(v)));
  }
  for (const auto& [key, value] : v.items()) {
    if (key != "target" && key != "op" && key != "arg") {
      ctx.Fail("unknown key \"" + key + "\" in a call (expected target, op, arg)");
    }
  }
  const auto op = v.find("op");
  if (op == v.end() || !op->is_string() || op->get_ref<const std::string&>().empty()) {
    ctx.Fail("wrong value type: a call needs \"op\": \"Operation\" or \"Type.Operation\"");
  }
  std::string path;
  if (const auto target = v.find("target"); target != v.end() && !target->is_null()) {
    if (!target->is_string()) {
      ctx.Fail("wrong value type: expected an object path as the call's target, got " +
               std::string(JsonTypeName(*target)));
    }
    path = target->get<std::string>();
  }
  out.op = op->get<std::string>();
  out.arg = {};
  // A missing "arg" becomes null, the same as an explicit null, and suits only an operation
  // without an argument. The deferred step below copies path and arg but refers to `out`, so the
  // Call must stay at the same address until that step has run.
  nlohmann::json arg = v.value("arg", nlohmann::json());
  // The target's components exist only once the whole tree is built.
  ctx.Defer([&out, path, arg](FieldContext& c) {
    // No path means the object that owns the field.
    ViewObject& target = path.empty() ? c.Owner() : c.Resolve(path);
    const FoundOperation found = FindOperationOn(target, out.op);
    if (!found) c.Fail("unknown operation \"" + out.op + "\" on " + target.Path());
    out.arg = ReadArg(c, out.op, found.Arg(), arg);
    // Set last, after every check has passed, so a failed read does not leave a new target with an
    // unchecked operation.
    out.target = Ref<ViewObject>(target);
  });
}

}  // namespace fenomen
