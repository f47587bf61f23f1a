#include "followers/FollowerCount.h"

#include <limits>
#include <string>

#include "platform/core/Registry.h"
#include "platform/core/Text.h"

namespace fenomen {

void FollowerCount::Update() {
  // Held at the top instead of wrapping to a negative count.
  constexpr std::int32_t kStep = 350;
  if (number <= std::numeric_limits<std::int32_t>::max() - kStep) number += kStep;
  if (follower) follower->SetText(std::to_string(number));
}

void FollowerCount::Bind(Registry& registry) {
  registry.Add<FollowerCount>("FollowerCount")
      .Field("number", &FollowerCount::number)
      .Field("follower", &FollowerCount::follower);
}

}  // namespace fenomen
