/*
 * Resolves an operation name to a component's registered operation, or to the object's own
 * SetActive, and then runs it.
 */
#include "platform/core/OperationLookup.h"

#include "platform/core/Behaviour.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

FoundOperation FindOperationOn(const ViewObject& target, std::string_view op) {
  std::string_view typeName;
  std::string_view opName = op;
  // Splits at the first dot: "Panel.Open" looks for Open on Panel components only, while "Open"
  // tries them all in order.
  if (const auto dot = op.find('.'); dot != std::string_view::npos) {
    typeName = op.substr(0, dot);
    opName = op.substr(dot + 1);
  }
  FoundOperation found;
  for (const auto& component : target.Components()) {
    const TypeInfo* type = component->Type();
    if (type == nullptr || (!typeName.empty() && type->name != typeName)) continue;
    if (const OperationInfo* info = type->FindOperation(opName)) {
      found.component = component.get();
      found.info = info;
      return found;
    }
  }
  // Reached only when no component matched, so a component's own SetActive wins.
  found.setActive = opName == "SetActive" && (typeName.empty() || typeName == "ViewObject");
  return found;
}

void FoundOperation::Call(ViewObject& target, const OpArg& arg) const {
  if (info != nullptr && component != nullptr) {
    info->call(*component, arg);
  } else if (setActive) {
    // Only an int of 0 deactivates; an argument of another kind activates.
    target.SetActive(!std::holds_alternative<int>(arg) || std::get<int>(arg) != 0);
  }
}

}  // namespace fenomen
