#pragma once

#include <optional>
#include <string_view>

namespace fenomen {

class Engine;
class ViewObject;

// The house screen as the rest of the game reaches it. The house's root is
// the persistent object tagged "HouseScroll"; its child 0 is the screen and
// the screen's child 0 the scrolling room strip. Nothing outside the house
// touches those objects directly: the splash, the story's phone step, the
// tutorial and the level flow call these.
namespace house {

inline constexpr const char* kRootTag = "HouseScroll";
inline constexpr int kScreenChild = 0;
inline constexpr int kStripChild = 0;
// The collection screen sits on the house's root as its child 4.
inline constexpr int kCollectionsChild = 4;
// The rewarded placement of a prop's ad badge.
inline constexpr int kPropPlacement = 6;

// The screen, or null when the game has no house on stage.
ViewObject* Screen(const Engine& engine);
bool IsShown(const Engine& engine);
// Shows the screen; with `stripX`, slides the room strip there over 1 s.
void Open(Engine& engine, std::optional<float> stripX = std::nullopt);
void Close(Engine& engine);
// Shows the collection screen (child 4 of the house's root); false when there
// is none.
bool ShowCollections(Engine& engine);

// The mansion view: the idle drift stops and the buy buttons are dealt.
void MansionOpen(Engine& engine);
// The idle drift stops where it is.
void TweenAnimPause(Engine& engine);
// A level's start: every unlock step the follower count has reached opens
// the house on its room.
void HouseRoomLockCheck(Engine& engine);
// A milestone's prop (its handler, "LivingRoom_Plant") is stored and the
// strip slides to it; the caller has opened the house. False when the house
// is not there or the handler is no milestone prop.
bool GrantProp(Engine& engine, std::string_view handler);
// The mystery box's statue ("GirlStatue" already 1): the house opens on it
// in the mansion view, without the slide to the heroine.
bool ShowStatue(Engine& engine);
// After a costume change: the heroine is dressed again and the strip slides
// to her.
bool DressHeroine(Engine& engine);

// The house's rewarded-ad pay-outs; false while the house cannot take them.
// The prop offered for an ad arrives.
bool OpenFromAds(Engine& engine);
// The gold offer shown when gold is short pays out and closes.
bool GoldOfferCompleted(Engine& engine);
// A prop's ad badge was tapped: the house asks for the prop's rewarded
// video (placement 6); false when there is no house.
bool ButtonAd(Engine& engine);

}  // namespace house
}  // namespace fenomen
