/*
 * Turns a placement number into its reward and publishes the same rewards as named operations of
 * the ad controller. One table feeds both paths: Run looks a number up and calls that row's
 * function, while BindHandlers walks the rows and registers each function under its handler name.
 * A row changed in the table therefore changes both.
 */
#include "ads/AdPlacements.h"

#include <algorithm>

#include "ads/AdController.h"
#include "ads/RewardHandlers.h"

namespace fenomen {

const std::vector<AdPlacement>& AdPlacements::Table() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The handler views point at string literals and own nothing.
  static const std::vector<AdPlacement> table = {
      {1, "TryAgainRewarded", rewards::TryAgainRewarded},
      {2, "Restart", rewards::Restart},
      {3, "GetNow", rewards::GetNow},
      {4, "Indicator", rewards::Indicator},
      {5, "Trends", rewards::Trends},
      {6, "House", rewards::House},
      {7, "BunnyCostume", rewards::BunnyCostume},
      {8, "MilitaryCostume", rewards::MilitaryCostume},
      {9, "UniformCostume", rewards::UniformCostume},
      {10, "BunnyCostume2", rewards::BunnyCostume2},
      {11, "MilitaryCostume2", rewards::MilitaryCostume2},
      {12, "UniformCostume2", rewards::UniformCostume2},
      {13, "Live1", rewards::Live1},
      {14, "GoldOffer", rewards::GoldOffer},
      {15, "CardyCostume2", rewards::CardyCostume2},
      {16, "GoatCostume2", rewards::GoatCostume2},
      {17, "CreamCostume2", rewards::CreamCostume2},
      {18, "RewardFlyingBalloon", rewards::RewardFlyingBalloon},
      {19, "Shampoo", rewards::Shampoo},
      {20, "Cream", rewards::Cream},
      {21, "Collection", rewards::Collection},
      {22, "CollectionOffer", rewards::CollectionOffer},
      {23, "MeatCostume2", rewards::MeatCostume2},
      {24, "HarleyCostume2", rewards::HarleyCostume2},
      {25, "PumpkinCostume2", rewards::PumpkinCostume2},
      {26, "GypsyCostume2", rewards::GypsyCostume2},
      {27, "LgbtCostume2", rewards::LgbtCostume2},
      {28, "BruskoCostume2", rewards::BruskoCostume2},
  };
  return table;
}

void AdPlacements::Run(AdController& controller, int number) {
  const auto& table = Table();
  // Matched by the number field, not by position: 6 finds House at index 5. If two rows shared a
  // number, the first would win.
  const auto it = std::find_if(table.begin(), table.end(),
                               [number](const AdPlacement& p) { return p.number == number; });
  if (it != table.end()) it->grant(controller);
}

void AdPlacements::BindHandlers(TypeBuilder<AdController>& type) {
  for (const AdPlacement& placement : Table()) {
    // The lambda copies the function pointer, so the operation does not hold on to the row.
    type.Op(std::string(placement.handler),
            [grant = placement.grant](AdController& c) { grant(c); });
  }
}

}  // namespace fenomen
