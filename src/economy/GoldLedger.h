#pragma once

#include <cstdint>
#include <string_view>

namespace fenomen {

// Where the wallet's gold comes from or goes to.
namespace gold_source {
inline constexpr std::string_view kStart = "start";  // the first balance of a new save
inline constexpr std::string_view kLevel = "level";  // a finished level's award
inline constexpr std::string_view kGift = "gift";    // the returning player's gift
inline constexpr std::string_view kDev = "dev";      // the development panel
inline constexpr std::string_view kScene = "scene";  // a wallet operation called from scene data
inline constexpr std::string_view kCollection = "collection";  // the collection offer and chest
inline constexpr std::string_view kSponsor = "sponsor";        // the sponsor deals
inline constexpr std::string_view kLive = "live";              // a live stream's gift
inline constexpr std::string_view kHouse = "house";            // props bought in the house
inline constexpr std::string_view kHousePin = "house_pin";     // the house's gold pins
inline constexpr std::string_view kGoldOffer = "gold_offer";   // the house's offer for an ad
inline constexpr std::string_view kMilestone = "milestone";    // follower milestones 1, 3 and 6
inline constexpr std::string_view kBalloon = "balloon";        // the flying reward balloon
inline constexpr std::string_view kGoldPin = "gold_pin";       // the level screen's gold pin
inline constexpr std::string_view kMultiplier = "multiplier";  // the level end's gold multiplier
}  // namespace gold_source

// Told of every change of the wallet with its source: the balance simulator
// adds up gold earned and spent by source. Positive amounts are earned,
// negative ones spent.
class GoldLedger {
 public:
  virtual ~GoldLedger() = default;
  virtual void Record(std::string_view source, std::int32_t amount) = 0;
};

}  // namespace fenomen
