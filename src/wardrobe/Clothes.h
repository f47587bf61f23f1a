#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace fenomen {

class Image;
class Registry;
class Text;
class ViewObject;

// One outfit slot. Each time it shows, its costume comes 15 % nearer: the
// cover over her (the slot's child 2) shrinks a step a frame and the text
// counts up ("%16" the first time); the seventh showing is past full, opens
// the slot's offer and starts the slot over.
class Clothes : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kCoverChild = 2;

  std::int32_t counter = -1;  // showings counted; -1 until the first
  float fillRate = 0.15f;
  Ref<Text> textFill;
  Ref<ViewObject> effect, shut1, shut2;

  void OnEnable() override;

 private:
  Routine Fill();
  Image* Cover() const;
  void SetProgress(float progress);
};

}  // namespace fenomen
