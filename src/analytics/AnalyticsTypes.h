#pragma once

namespace fenomen {

class Registry;

// The analytics start-up behaviour.
void RegisterAnalyticsTypes(Registry& registry);

}  // namespace fenomen
