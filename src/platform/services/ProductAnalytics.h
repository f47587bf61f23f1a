#pragma once

#include <string_view>

namespace fenomen {

class AnalyticsSender;

enum class ProgressionStatus { Start = 1, Complete = 2 };
enum class AdAction { RewardReceived };
enum class AdType { RewardedVideo };

// The product-analytics service: progression events (status and two
// parts), design events (an id, no value) and ad events. Fire and forget.
// Events are sent whether or not Initialize ran: there is no session to
// wait for in the local service.
class ProductAnalytics {
 public:
  explicit ProductAnalytics(AnalyticsSender& sender) : sender_(sender) {}

  // Starts the service: sent once per run, later calls change nothing.
  void Initialize();
  bool Initialized() const { return initialized_; }

  void Progression(ProgressionStatus status, std::string_view partOne, std::string_view partTwo);
  void Design(std::string_view eventId);
  void AdEvent(AdAction action, AdType adType, std::string_view sdkName,
               std::string_view placement);

  // As the events spell them: "Start", "RewardReceived", "RewardedVideo".
  static std::string_view Name(ProgressionStatus status);
  static std::string_view Name(AdAction action);
  static std::string_view Name(AdType type);

 private:
  AnalyticsSender& sender_;
  bool initialized_ = false;
};

}  // namespace fenomen
