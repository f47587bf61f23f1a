/*
 * Watches the text of a Text component once a frame and, when one whole number replaces another,
 * draws eased values between them until the new one is reached. OnEnable arms a first Update that
 * only takes note of the current text, and OnDisable drops a running count so that the real text
 * is drawn again.
 */
#include "platform/core/CountingText.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Ease.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

namespace {
// Past ten digits a counter is no counter a player reads.
constexpr std::size_t kMaxDigits = 10;
}  // namespace

// Only an optional minus and one to ten digits pass, so the sum can't overflow 64 bits; "-" and
// "+5" fail. On failure `value` keeps what it held.
bool CountingText::ParseWhole(const std::string& text, std::int64_t& value) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  if (i == text.size() || text.size() - i > kMaxDigits) return false;
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

void CountingText::OnEnable() {
  if (!text_) text_ = Ref<Text>(GetObject().Get<Text>());
  settled_ = false;
}

void CountingText::OnDisable() {
  counting_ = false;
  if (Text* text = text_.Get()) text->ShowText();
}

void CountingText::Update() {
  Text* text = text_.Get();
  if (text == nullptr) return;
  if (!settled_) {
    // The value it is shown with appears as it is.
    settled_ = true;
    target_ = text->text;
    return;
  }
  if (text->text != target_) {
    std::int64_t from = at_;
    std::int64_t to = 0;
    // A change in the middle of a count goes on from the number drawn now, since `from` already
    // holds at_; otherwise the old text is parsed.
    const bool whole =
        ParseWhole(text->text, to) && (counting_ || ParseWhole(target_, from)) && from != to;
    target_ = text->text;
    counting_ = whole;
    if (!whole) {
      text->ShowText();
      return;
    }
    from_ = from;
    to_ = to;
    at_ = from;
    elapsed_ = 0;
  }
  if (!counting_) return;
  elapsed_ += GetTime().deltaTime;
  const float t = seconds > 0 ? static_cast<float>(std::min(1.0, elapsed_ / seconds)) : 1.0f;
  if (t >= 1) {
    counting_ = false;
    at_ = to_;
    text->ShowText();
    return;
  }
  // Halfway from 240 to 280 the ease gives 0.75, so the step is 30 and 270 is drawn.
  const double step = static_cast<double>(to_ - from_) * EaseValue(Ease::OutQuad, t);
  at_ = from_ + static_cast<std::int64_t>(std::llround(step));
  text->ShowPassing(std::to_string(at_));
}

void CountingText::Bind(Registry& registry) {
  registry.Add<CountingText>("CountingText").Field("seconds", &CountingText::seconds);
}

}  // namespace fenomen
