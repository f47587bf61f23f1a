#include "followers/FollowerUp.h"

#include <string>

#include "platform/core/Registry.h"
#include "platform/core/Text.h"

namespace fenomen {

void FollowerUp::Update() {
  constexpr std::int32_t kTop = 100000;
  if (num <= 0) return;
  // Once past the top the label no longer changes, so the count stops there
  // instead of running on towards an overflow.
  if (num < kTop) num += 19;
  if (text) text->SetText(num < kTop ? std::to_string(num) : std::string("1000000"));
}

void FollowerUp::Bind(Registry& registry) {
  registry.Add<FollowerUp>("FollowerUp")
      .Field("text", &FollowerUp::text)
      .Field("num", &FollowerUp::num);
}

}  // namespace fenomen
