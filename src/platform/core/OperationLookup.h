#pragma once

#include <string_view>

#include "platform/core/Registry.h"

namespace fenomen {

class Behaviour;
class ViewObject;

// An operation found on an object by "Op" or "Type.Op": the first component
// that has it, else the SetActive every object has. Buttons, animation
// events, scene calls and the engine all find operations this one way.
struct FoundOperation {
  Behaviour* component = nullptr;
  const OperationInfo* info = nullptr;
  bool setActive = false;

  explicit operator bool() const { return info != nullptr || setActive; }
  ArgKind Arg() const { return setActive ? ArgKind::Int : info->arg; }
  void Call(ViewObject& target, const OpArg& arg) const;
};

FoundOperation FindOperationOn(const ViewObject& target, std::string_view op);

}  // namespace fenomen
