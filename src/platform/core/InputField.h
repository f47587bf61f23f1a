#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Call.h"
#include "platform/core/Math.h"

namespace fenomen {

class Registry;

// A one-line text entry box (UTF-8). A tap focuses it; typed text, backspace
// and enter reach the focused field through Input. The character limit counts
// characters as a player sees them: a letter with its accent, an emoji with
// its skin tone or a joined family emoji is one, and is never cut in two.
//
// Editing ends with Enter (Submit: onEndEdit, then onSubmit) or with a press
// that takes the focus elsewhere (onEndEdit only). A panel wires onSubmit to
// what its confirm button does, so Enter confirms.
class InputField : public Behaviour {
 public:
  static void Bind(Registry& registry);

  std::string text;
  std::string placeholder;  // shown while the text is empty
  int characterLimit = 0;   // 0 = no limit
  float fontSize = 48;
  Color color{0.1333f, 0.1333f, 0.1333f, 1};    // #222222
  Color placeholderColor{0.6f, 0.6f, 0.6f, 1};  // #999999
  bool focused = false;                         // set by Input; the caret shows
  std::vector<Call> onEndEdit;                  // from scene data: editing ended
  std::vector<Call> onSubmit;                   // from scene data: Enter

  void Awake() override;
  Widget WidgetKind() const override { return Widget::Field; }
  void OnDisable() override;

  // Appends as many whole characters as the limit leaves room for. Malformed
  // bytes and control characters are dropped. Returns the bytes added.
  std::size_t InsertText(std::string_view utf8);
  // Removes the last character; false when the text was empty.
  bool Backspace();
  // Enter: unfocuses, then runs onEndEdit and the end-edit listeners, then
  // onSubmit.
  void Submit();
  // The focus went elsewhere: runs onEndEdit and the end-edit listeners.
  void EndEdit();
  // Replaces the text, cleaned and cut to the limit like typed text.
  void SetText(const std::string& value);

  // Focus through Input, so at most one field holds it.
  void Focus();
  void Unfocus();

  // Code listeners get the text when editing ends (Enter or focus lost).
  void AddEndEditListener(std::function<void(const std::string&)> listener);
  void RemoveAllListeners() { listeners_.clear(); }

  std::size_t Length() const;  // in characters as a player sees them

 private:
  void RunEndEdit(const std::string& value);

  std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace fenomen
