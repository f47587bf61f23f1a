#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;

// Makes the Text on its object count to a new whole number instead of
// jumping to it: when its text changes from one whole number ("240") to
// another ("290"), the numbers in between are shown for `seconds` of game
// time, quick at first and slowing at the end. The text itself holds the new
// value at once; only what is drawn passes through the others. Any other
// change (a word, "1.2K") shows at once, and so does the first value after
// the object is shown.
class CountingText : public Behaviour {
 public:
  static void Bind(Registry& registry);

  float seconds = 0.6f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // "240" or "-5" as a number; false for anything else.
  static bool ParseWhole(const std::string& text, std::int64_t& value);

 private:
  Ref<Text> text_;
  bool settled_ = false;  // target_ is the text as last seen
  std::string target_;
  bool counting_ = false;
  std::int64_t from_ = 0;
  std::int64_t to_ = 0;
  std::int64_t at_ = 0;  // the value drawn now
  double elapsed_ = 0;
};

}  // namespace fenomen
