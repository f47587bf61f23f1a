#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace fenomen {

class Registry;
class PrefStore;
class Text;
class ViewObject;

// The follower count and the rival leaderboard, kept for the whole run on the
// leaderboard's own display layer. The in-memory `follower` leads during play;
// whoever changes it stores "Follower" right after.
class Follower : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static inline Ref<Follower> instance;

  // The board's children: the leaderboard panel and the returning player's
  // gift.
  static constexpr int kPanelChild = 0;
  static constexpr int kGiftChild = 1;

  // The rows in their fixed order: the nine rivals, then the player.
  static constexpr int kRows = 10;
  static constexpr int kRivals = 9;
  // The growth range once the player is in the top ten.
  static constexpr std::int32_t kTopTenMinAfter = 500000;
  static constexpr std::int32_t kTopTenMaxAfter = 200000;

  float follower = 0;
  // The rivals' counts: starting values from the scene, then stored ones.
  std::int32_t pello = 0, mirela = 0, marlow = 0, suvi = 0, sani = 0, rasko = 0, tobin = 0,
               nayra = 0, dario = 0;
  // The player as ranked: the stored "Follower" truncated.
  std::int32_t you = 0;
  // Count labels; each row is its label's parent and the row's child 0 is
  // its rank label.
  Ref<Text> pelloT, mirelaT, marlowT, suviT, saniT, raskoT, tobinT, nayraT, darioT, youT;
  // Where ranks 1 to 10 sit on screen.
  std::vector<Ref<ViewObject>> positionMove;
  std::vector<std::int32_t> fenomenFollowers;
  std::vector<float> followerCounts;
  std::vector<Ref<Text>> playerNames;
  std::vector<std::string> topTenNames;
  std::vector<std::string> topTenAvatars;
  std::int32_t topTenMin = 0, topTenMax = 0;
  std::int32_t topTenMinAfter = 0, topTenMaxAfter = 0;
  Ref<ViewObject> loserPanel;
  Ref<ViewObject> winnerPanelForRect;

  void Awake() override;
  void Start() override;

  // The leaderboard panel as the level flow opens and closes it.
  void ShowPanel();
  void HidePanel();
  bool PanelShown() const;

  // Our drawing has no cameras: persistent layers draw over every scene, so
  // there is nothing to re-point at a level start.
  void FindCam() {}
  Routine LevelAddCor();
  void LevelAdd();
  void SetFollowers();
  void UpdateShow();
  void UpdateFollowers();
  Routine AddAndSort();
  void TopTenMethod();
  void CreateTopTen();
  void ChangeIncreaseRate();
  void NamesCheck();
  std::string ShowFollower() const;
  static std::string FollowerSimplifier(float value);

  // The live count: the board's in memory, or the stored key where there is
  // no board (a level built without the splash).
  static float LiveCount(const PrefStore& store);
  // Sets the live count and stores it under "Follower".
  static void SetLiveCount(PrefStore& store, float count);

  // The rivals' first values and their growth per level.
  void AddFollower();
  void AddFollowerAfter();

  // Row r's value (0..8 the rivals, 9 the player) and its count label.
  std::int32_t& RowValue(int row);
  Text* RowLabel(int row) const;
  // The stored "Follower" as the whole number the board ranks.
  std::int32_t StoredFollowerTruncated() const;

 private:
  void GrowRivals(std::int32_t low, std::int32_t high);
  Routine UpdateShowAfterDelay();
  Routine CreateTopTenRoutine();
  bool claimed_ = false;
  bool topTenLogged_ = false;
};

}  // namespace fenomen
