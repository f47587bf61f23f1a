#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class InputField;

// The handle entry of the intro: the text of the field "InputFieldNickname"
// becomes the player's "Nickname" ("You" when nothing was typed), then the
// first level loads.
class NicknamePanel : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr int kNicknameLimit = 10;

  void Start() override;
  void Confirm();
  void ConfirmWithout();

 private:
  InputField* Field();
  void Finish(const std::string& nickname);
  Ref<InputField> field_;
};

}  // namespace fenomen
