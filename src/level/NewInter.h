#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Text;
class ViewObject;

// The live board: four live streamers and the player, each a row with a bar
// (the row's child 0, scaled across from its left edge) and a count. Each
// time it opens it grows the stored rivals, widens the full bar once when
// someone filled it, and glides the rows to their ranks.
class NewInter : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static constexpr float kFillDefault = 15000000.0f;
  static constexpr float kFillStep = 5000000.0f;
  // What the four rivals start at on the first opening, over their scene
  // values.
  static constexpr int kFirstGirlNormal = 500000;
  static constexpr int kFirstGirlBlonde = 4820000;
  static constexpr int kFirstTovi = 2000000;
  static constexpr int kFirstRasko = 10000000;

  // Scene settings: the rivals' starting values and the growth per opening
  // (topTenMinAfter <= x < topTenMaxAfter).
  int girlNormal = 0, girlBlonde = 0, tovi = 0, rasko = 0;
  int you = 0;
  int topTenMinAfter = 0;
  int topTenMaxAfter = 0;
  Ref<ViewObject> girlNormalObj, girlBlondeObj, toviObj, raskoObj, youObj;
  Ref<Text> girlNormalT, girlBlondeT, toviT, raskoT, youT;
  // The five rank positions, first place first.
  std::vector<Vec2> posMove;
  std::vector<int> fenomenFollowersNew;
  // The value of a full bar.
  float maxFillNumber = kFillDefault;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Ranking();
  // The five values and rows in the board's order: the four rivals, then her.
  std::vector<int> Values() const;
  std::vector<ViewObject*> Rows() const;
};

}  // namespace fenomen
