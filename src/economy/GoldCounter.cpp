/*
 * Shows or hides the gold counter by switching its Text and Image components, while the objects
 * themselves stay active.
 */
#include "economy/GoldCounter.h"

#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"

namespace fenomen::gold {

namespace {
void SetEnabledIf(Behaviour* component, bool on) {
  if (component != nullptr) component->SetEnabled(on);
}
}  // namespace

bool SetCounterShown(Engine& engine, bool shown) {
  ViewObject* text = engine.FindWithTag(kTextTag);
  if (text == nullptr) return false;
  SetEnabledIf(text->Get<Text>(), shown);
  if (ViewObject* badge = text->Parent()) {
    SetEnabledIf(badge->Get<Image>(), shown);
    if (ViewObject* coin = badge->Child(kCoinChild)) SetEnabledIf(coin->Get<Image>(), shown);
  }
  // True means the tagged object was found, even when its Text, badge or coin is missing.
  return true;
}

}  // namespace fenomen::gold
