#include "platform/core/WidgetTypes.h"

#include "platform/core/AudioSource.h"
#include "platform/core/Button.h"
#include "platform/core/EnableCalls.h"
#include "platform/core/Image.h"
#include "platform/core/InputField.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/TriggerArea2D.h"

namespace fenomen {

void RegisterWidgets(Registry& registry) {
  registry.Add<Text>("Text")
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("align", &Text::align)
      .Field("valign", &Text::valign)
      .Field("wrap", &Text::wrap)
      .Op("SetText", &Text::SetText);

  registry.Add<Image>("Image")
      .Field("color", &Image::color)
      .Field("sprite", &Image::sprite)
      .Field("cornerRadius", &Image::cornerRadius)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("preserveAspect", &Image::preserveAspect)
      .Op("SetFill", &Image::SetFill)
      .Op("SetSprite", &Image::SetSprite);

  registry.Add<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Op("SetInteractable", &Button::SetInteractable);

  registry.Add<EnableCalls>("EnableCalls").Field("onEnable", &EnableCalls::onEnable);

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

  registry.Add<TriggerArea2D>("TriggerArea2D")
      .Field("size", &TriggerArea2D::size)
      .Field("offset", &TriggerArea2D::offset);

  registry.Add<AudioSource>("AudioSource")
      .Field("channel", &AudioSource::channel)
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("PlayOneShot", &AudioSource::PlayOneShotClip);
}

}  // namespace fenomen
