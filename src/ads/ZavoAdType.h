#pragma once

namespace fenomen {

// The publisher's ad kinds and load masks.
enum class ZavoAdType { Interstitial = 0, Rewarded = 1, CrossPromo = 2, Banner = 3 };

enum class ZavoAdTypeFlag : int {
  Interstitial = 1,
  Rewarded = 2,
  CrossPromo = 4,
  Banner = 8,
  All = -1,
};

inline bool HasFlag(ZavoAdTypeFlag mask, ZavoAdTypeFlag flag) {
  return (static_cast<int>(mask) & static_cast<int>(flag)) != 0;
}

}  // namespace fenomen
