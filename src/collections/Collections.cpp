#include "collections/Collections.h"

namespace fenomen::collections {

bool OpenFromAds(Engine& /*engine*/) {
  return false;  // nothing there yet: no collection screen
}

bool OfferOpenFromAds(Engine& /*engine*/) {
  return false;  // nothing there yet: no collection offer
}

}  // namespace fenomen::collections
