#include "platform/core/InputField.h"

#include "platform/core/Engine.h"
#include "platform/core/Graphemes.h"
#include "platform/core/Input.h"
#include "platform/core/Registry.h"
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
  if (characterLimit <= 0) {
    text.append(clean);
    return clean.size();
  }
  // The limit counts characters as a player sees them. What is typed may
  // still extend the last one (a skin tone, a joined emoji), and a character
  // is never cut in two.
  const std::size_t before = text.size();
  const std::string joined = text + clean;
  const std::string_view fits =
      utf8::PrefixOfCharacters(joined, static_cast<std::size_t>(characterLimit));
  if (fits.size() <= before) return 0;
  text.assign(fits);
  return text.size() - before;
}

bool InputField::Backspace() {
  // One press removes one character as the player sees it.
  const std::vector<std::size_t> starts = utf8::CharacterStarts(text);
  if (starts.empty()) return false;
  text.erase(starts.back());
  return true;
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
  return utf8::CountCharacters(text);
}

void InputField::Bind(Registry& registry) {
  registry.Add<InputField>("InputField")
      .Field("text", &InputField::text)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("fontSize", &InputField::fontSize)
      .Field("color", &InputField::color)
      .Field("placeholderColor", &InputField::placeholderColor)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Field("onSubmit", &InputField::onSubmit)
      .Op("SetText", &InputField::SetText);
}

}  // namespace fenomen
