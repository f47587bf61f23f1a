#pragma once

#include "ads/SponsorOffers.h"

namespace fenomen {

class Behaviour;
class Engine;
class ViewObject;

// What the two sponsors share: the deal keys ("SponsorShampoo",
// "SponsorCream": 1 left, 2 middle, 3 the video), the clip tags and the
// video placements (19, 20).
namespace sponsors {

inline constexpr int kFreeDealGold = 100;
inline constexpr int kLeftDeal = 1;
inline constexpr int kMiddleDeal = 2;
inline constexpr int kVideoDeal = 3;

int VideoPlacement(Sponsor sponsor);
const char* ClipTag(Sponsor sponsor);
// Child 0 of the object tagged with the sponsor's name: its clip, or null.
ViewObject* FindClip(Engine& engine, Sponsor sponsor);

// A free deal taken on `offer`'s panel: 100 gold, the deal stored, the clip
// shown and the panel closed.
void TakeFreeDeal(Behaviour& offer, Sponsor sponsor, int deal, ViewObject* clip);
// The video deal: its reward (placement 19 or 20) pays and shows the clip.
void AskForVideoDeal(Behaviour& offer, Sponsor sponsor);
// Shows the variant of the deal stored for `sponsor` (1 to 3) and hides the
// others; nothing for any other value.
void ShowDealVariant(Behaviour& clip, Sponsor sponsor, ViewObject* first, ViewObject* second,
                     ViewObject* third);

}  // namespace sponsors
}  // namespace fenomen
