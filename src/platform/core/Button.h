#pragma once

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Call.h"

namespace fenomen {

class Registry;

// A tappable box: the object's size, scaled by its world scale, around its
// world position. Input (platform/core/Input.h) delivers the taps.
//   interactable  false = drawn greyed and inert (it still catches the tap)
//   Enabled()     the component's own flag: click handling on or off
class Button : public Behaviour {
 public:
  static void Bind(Registry& registry);

  bool interactable = true;
  std::vector<Call> onClick;  // from scene data

  // Calls added by code run after the scene's own, in the order added.
  void AddListener(std::function<void()> listener);
  // Removes the calls added by code; the scene's own stay.
  void RemoveAllListeners();
  std::size_t ListenerCount() const { return listeners_.size(); }

  // Runs the scene's calls, then the code's. Input calls this only for an
  // active, enabled, interactable button; code may call it directly.
  void Click();
  // Active in hierarchy, enabled and interactable.
  bool IsClickable() const { return IsActiveAndEnabled() && interactable; }

  void SetInteractable(int on) { interactable = on != 0; }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace fenomen
