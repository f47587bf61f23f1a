#pragma once

namespace fenomen {

class Registry;

// The collection screens' behaviours.
void RegisterCollectionTypes(Registry& registry);

}  // namespace fenomen
