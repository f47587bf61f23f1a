/*
 * Passes one registry to the Bind function of each widget type in turn; a new widget type needs
 * its include and its own Bind call here to be registered along with the others.
 */
#include "platform/core/WidgetTypes.h"

#include "platform/core/AudioSource.h"
#include "platform/core/Button.h"
#include "platform/core/CountingText.h"
#include "platform/core/EnableCalls.h"
#include "platform/core/Image.h"
#include "platform/core/InputField.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/TriggerArea2D.h"

namespace fenomen {

void RegisterWidgets(Registry& registry) {
  Text::Bind(registry);
  CountingText::Bind(registry);
  Image::Bind(registry);
  Button::Bind(registry);
  EnableCalls::Bind(registry);
  InputField::Bind(registry);
  TriggerArea2D::Bind(registry);
  AudioSource::Bind(registry);
}

}  // namespace fenomen
