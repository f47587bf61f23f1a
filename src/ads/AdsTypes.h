#pragma once

namespace fenomen {

class Registry;

// The ad controller, the publisher's SDK modules and the reward buttons.
void RegisterAdsTypes(Registry& registry);

}  // namespace fenomen
