#pragma once

namespace fenomen {

class AdController;

// What each rewarded placement grants. They reach other features only
// through those features' own entry points and skip what is not there yet.
namespace rewards {

void TryAgainRewarded(AdController& controller);     // 1
void Restart(AdController& controller);              // 2
void GetNow(AdController& controller);               // 3
void Indicator(AdController& controller);            // 4
void Trends(AdController& controller);               // 5
void House(AdController& controller);                // 6
void Live1(AdController& controller);                // 13
void GoldOffer(AdController& controller);            // 14
void RewardFlyingBalloon(AdController& controller);  // 18
void Shampoo(AdController& controller);              // 19
void Cream(AdController& controller);                // 20
void Collection(AdController& controller);           // 21
void CollectionOffer(AdController& controller);      // 22

// The fifteen costume placements (7 to 12, 15 to 17, 23 to 28).
void BunnyCostume(AdController& controller);
void MilitaryCostume(AdController& controller);
void UniformCostume(AdController& controller);
void BunnyCostume2(AdController& controller);
void MilitaryCostume2(AdController& controller);
void UniformCostume2(AdController& controller);
void CardyCostume2(AdController& controller);
void GoatCostume2(AdController& controller);
void CreamCostume2(AdController& controller);
void MeatCostume2(AdController& controller);
void HarleyCostume2(AdController& controller);
void PumpkinCostume2(AdController& controller);
void GypsyCostume2(AdController& controller);
void LgbtCostume2(AdController& controller);
void BruskoCostume2(AdController& controller);

}  // namespace rewards
}  // namespace fenomen
