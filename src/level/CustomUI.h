#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class InputField;
class ViewObject;

// The development panel, kept across scene loads: the clean-screen switch,
// a jump to any scene, follower grants and a wipe of the saved state. It can
// only be opened when the game runs with --dev: then F1, or a press held for
// a second in the top-left corner, shows it.
class CustomUI : public Behaviour {
 public:
  static void Bind(Registry& registry);

  static inline Ref<CustomUI> Instance;
  // Clean-screen mode for the whole run: every level start hides its interface.
  static inline bool isCustom = false;
  // Set by the command line's --dev.
  static inline bool devMode = false;

  // Where a held press opens the panel, and for how long (canvas units, the
  // centre is the origin).
  static constexpr float kCornerMaxX = -380;
  static constexpr float kCornerMinY = 800;
  static constexpr double kLongPressSeconds = 1.0;

  Ref<InputField> customLevelField;
  Ref<ViewObject> panelCustom;

  void Awake() override;
  void Update() override;

  void ChangeState();
  void GiveGolds();
  void GiveFollower();
  void OpenCustomLevel();
  void GoToLevel();
  void LoadScene(int sceneNumber);
  // The loop scene (N - 3) of the scene list in force.
  void LoadLoopScene();
  void ResetGame();
  void OpenPanel();
  void ClosePanel();

 private:
  bool claimed_ = false;
};

}  // namespace fenomen
