#pragma once

#include <string_view>

namespace fenomen {

class AnalyticsSender;

// The publisher's ad analytics module: the ad lifecycle of the three
// formats. Placement and network come from the mediation's ad information,
// a failure's reason is the mediation's error code. The module's level and
// extra-data arguments are never given by the game, so they are not
// parameters here. Fire and forget.
class ZavoAnalytics {
 public:
  explicit ZavoAnalytics(AnalyticsSender& sender) : sender_(sender) {}

  void InterstitialLoad(std::string_view placement, std::string_view network);
  void InterstitialLoadFail(std::string_view network, int reason);
  void InterstitialShow(std::string_view placement, std::string_view network);
  void InterstitialShowFail(std::string_view placement, std::string_view network, int reason);
  void RewardVideoLoad(std::string_view placement, std::string_view network);
  void RewardVideoLoadFail(std::string_view network, int reason);
  void RewardVideoShow(std::string_view placement, std::string_view network);
  void RewardVideoShowFail(std::string_view placement, std::string_view network, int reason);
  void BannerLoad(std::string_view placement, std::string_view network);
  void BannerLoadFail(std::string_view network, int reason);
  void BannerShow(std::string_view placement, std::string_view network);

 private:
  void Placed(const char* operation, std::string_view placement, std::string_view network);
  void LoadFailed(const char* operation, std::string_view network, int reason);
  void ShowFailed(const char* operation, std::string_view placement, std::string_view network,
                  int reason);

  AnalyticsSender& sender_;
};

}  // namespace fenomen
