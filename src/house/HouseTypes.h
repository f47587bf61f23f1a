#pragma once

namespace fenomen {

class Registry;

// The house's behaviour types.
void RegisterHouseTypes(Registry& registry);

}  // namespace fenomen
