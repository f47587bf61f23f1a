#include "platform/core/InputField.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Utf8.h"

namespace fenomen {

namespace {
// Well-formed code points only, without control characters (a one-line field
// has no use for newlines or tabs).
std::string Clean(std::string_view utf8) {
  std::string out = utf8::Sanitize(utf8);
  std::erase_if(out, [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
  return out;
}
}  // namespace

void InputField::Awake() {
  SetText(text);
}

void InputField::OnDisable() {
  Unfocus();
}

std::size_t InputField::InsertText(std::string_view utf8) {
  const std::string clean = Clean(utf8);
  std::string_view fits = clean;
  if (characterLimit > 0) {
    const std::size_t used = Length();
    const auto limit = static_cast<std::size_t>(characterLimit);
    fits = used >= limit ? std::string_view() : utf8::PrefixOfCodePoints(clean, limit - used);
  }
  text.append(fits);
  return fits.size();
}

bool InputField::Backspace() {
  return utf8::PopBack(text);
}

void InputField::Submit() {
  Unfocus();
  // Copies: a call may change the lists, the text or destroy this field
  // (destroyed objects stay in memory until the frame ends).
  const std::vector<Call> submit = onSubmit;
  const std::string value = text;
  RunEndEdit(value);
  Engine& engine = GetEngine();
  for (const Call& call : submit)
    call.Invoke(engine);
}

void InputField::EndEdit() {
  RunEndEdit(text);
}

void InputField::RunEndEdit(const std::string& value) {
  const std::vector<Call> calls = onEndEdit;
  const auto listeners = listeners_;
  Engine& engine = GetEngine();
  for (const Call& call : calls)
    call.Invoke(engine);
  for (const auto& listener : listeners)
    listener(value);
}

void InputField::SetText(const std::string& value) {
  text.clear();
  InsertText(value);
}

void InputField::Focus() {
  GetEngine().GetInput().Focus(*this);
}

void InputField::Unfocus() {
  if (focused) GetEngine().GetInput().Unfocus(*this);
}

void InputField::AddEndEditListener(std::function<void(const std::string&)> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

std::size_t InputField::Length() const {
  return utf8::CountCodePoints(text);
}

}  // namespace fenomen
