#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;

// The player's card: her handle and her followers in round figures
// ("2M+ FOLLOWER", the figure an argument of the text), read each time it
// is shown.
class InfoPanel : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<Text> nickname;
  Ref<Text> follower;
  std::string nicknamePrefix;                              // "@" before the handle
  std::string followerTextId = "settings.card.followers";  // "{count}+ FOLLOWER"

  void OnEnable() override;
};

}  // namespace fenomen
