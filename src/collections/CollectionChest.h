#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class CollectionManager;
class Registry;
class Text;
class ViewObject;

// The collection screen's timed chest, on the object the screen shows once
// an item is collected. The countdown is the timed-reward service's
// ("CollectionChest"): the chest counts down while the game is closed and
// opens once per interval; Open() pays its gold only when the service says
// it is open, and the screen shows its reveal.
class CollectionChest : public Behaviour {
 public:
  static void Bind(Registry& registry);

  // Scene settings: the first interval (the tutorial sets its own) and the
  // gold a chest holds.
  int interval = 600;
  int prize = 200;
  Ref<CollectionManager> manager;
  Ref<Text> countdownText;
  Ref<ViewObject> openButton;  // shown while the chest is open
  Ref<Text> prizeText;         // "+200 🪙 collected" after a claim

  void OnEnable() override;

  void Open();
  // "Opens in 9:59" or "Ready to open!", from the service.
  void Refresh();

  // How the countdown reads: "9:59", "1:00:00".
  static std::string Clock(std::int64_t seconds);

 private:
  Routine Tick();
};

}  // namespace fenomen
