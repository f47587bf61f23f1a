#pragma once

#include <string>
#include <vector>

#include "ads/ZavoAdType.h"

namespace fenomen {

// The publisher's view of the game's ad module.
class IZavoAdProvider {
 public:
  virtual ~IZavoAdProvider() = default;
  // The ad partners' privacy-policy addresses, in their fixed order.
  virtual std::vector<std::string> GetPrivacyLinks() const = 0;
  virtual void LoadAds(ZavoAdTypeFlag mask) = 0;
  virtual void ShowAd(ZavoAdType kind, const std::string& placement) = 0;
  virtual void HideAd(ZavoAdType kind, const std::string& placement) = 0;
  virtual bool IsAdReady(ZavoAdType kind) const = 0;
};

}  // namespace fenomen
