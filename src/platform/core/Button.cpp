#include "platform/core/Button.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace fenomen {

void Button::AddListener(std::function<void()> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

void Button::RemoveAllListeners() {
  listeners_.clear();
}

void Button::Click() {
  // Copies: a call may change the lists (RemoveAllListeners, AddListener) or
  // destroy this button; destroyed objects stay in memory until the frame ends.
  const std::vector<Call> calls = onClick;
  const auto listeners = listeners_;
  Engine& engine = GetEngine();
  for (const Call& call : calls)
    call.Invoke(engine);
  for (const auto& listener : listeners)
    listener();
}

void Button::Bind(Registry& registry) {
  registry.Add<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Op("SetInteractable", &Button::SetInteractable);
}

}  // namespace fenomen
