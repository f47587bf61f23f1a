#pragma once

namespace fenomen {

class Registry;

// Registers the widgets with their data fields and operations: Text, Image,
// Button, InputField, TriggerArea2D, AudioSource.
void RegisterWidgets(Registry& registry);

}  // namespace fenomen
