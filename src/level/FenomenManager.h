#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class Animator;
class InputField;
class Text;
class ViewObject;

// The level manager: one per level scene, on the object "FenomenManager". It
// finds the level's screen objects, restores the level's screen from the saved
// state, takes the player's one choice and runs its outcome: the follower gain
// or loss and the advance to the next scene.
class FenomenManager : public Behaviour {
 public:
  static void Bind(Registry& registry);

  // The manager of the current level scene; the last one created wins and it
  // reads null once its scene is gone.
  static inline Ref<FenomenManager> instance;

  // Wired in the scene.
  Ref<Animator> canvas;
  Ref<ViewObject> idle;
  Ref<ViewObject> clothes;
  Ref<ViewObject> clothes2;
  Ref<ViewObject> hearts;
  Ref<ViewObject> avatarHappy;
  Ref<ViewObject> avatarSad;
  Ref<Text> textFollower;
  Ref<ViewObject> testArea1;  // editing aids, optional
  Ref<ViewObject> testArea2;

  int sceneIndex = 0;
  // The step multiplier of the running follower gain.
  float followerMultiplier = 0.7f;
  // Read and cleared by the house screen's one-shot outfit tween check.
  bool tweenSkinCheckBool = true;
  int collectionAB = 1;

  // The panel this level opens at its start: the holder's tag and the child
  // shown (the level's row in the level table; empty for none).
  std::string startPanelTag;
  int startPanelChild = 0;

  // Found by tag when the scene is created (a missing tag leaves it empty).
  Ref<ViewObject> butonLeft;
  Ref<ViewObject> butonRight;
  Ref<ViewObject> restart;
  Ref<ViewObject> followerPanel;
  Ref<ViewObject> trend;
  Ref<ViewObject> costumePanel;
  Ref<ViewObject> gameuiHolder;
  Ref<ViewObject> levelNumber;
  Ref<ViewObject> arrow;
  Ref<Text> nicknameText;
  Ref<ViewObject> barberPanel;
  Ref<ViewObject> mysteryBoxPanel;
  Ref<ViewObject> rewardBalloon;
  Ref<ViewObject> beggerMan;
  Ref<ViewObject> showerPanel;
  Ref<ViewObject> clothePanel;
  Ref<ViewObject> sportPanel;
  Ref<ViewObject> pizzaPanel;
  Ref<ViewObject> beautyPanel;
  Ref<ViewObject> lulettePanel;
  Ref<ViewObject> sponsorshipPanel;
  Ref<ViewObject> sanirunoPanel;
  Ref<ViewObject> collectionPanel;
  Ref<ViewObject> particlesHolder;
  Ref<ViewObject> movieDirector;
  Ref<ViewObject> fogueHolder;
  Ref<ViewObject> finderHolder;
  Ref<ViewObject> collectionPanelRvFree;
  Ref<ViewObject> phoneHacker;
  Ref<ViewObject> clotheChange;
  // Set by StartGameCustomLevelPanel.
  Ref<InputField> customLevelField;

  void Awake() override;
  void Start() override;

  // The choice and its three outcomes.
  void Right();
  void Left();
  void Clothes();
  void Clothes2();
  void Fail();

  // Advances and replays.
  void NextScene();
  void NextSceneTutorial();
  void NextSceneDissmis();
  void Restart();
  void Reset();
  void TryAgain();

  void WronTrend();
  // The replay offer (restart child 0).
  void OpenRestartPrompt();
  static constexpr float kRestartPromptSeconds = 1.5f;
  void PanelClose();
  void StartGameCustomLevelPanel();
  void CallWithDelayShowInter();
  void ShowInterAfterReview();
  void BeggerManCheck();
  void CollectionCheck();

  // The house's level-start room unlock; it may open the house screen.
  void HouseRoomLockCheck();

  // Offered to the follower screens and the custom panel.
  void UpdateFollower();
  void Get50KFollower();
  void CloseUI();
  void OpenUI();

 private:
  Routine FollowerPlus();
  Routine FollowerDec();
  Routine NextSceneRoutine();
  Routine NextSceneTutorialRoutine();
  Routine RestartRoutine();

  // The start sequence's steps.
  void LeaderboardAtStart();
  void LevelNumberCheck();
  void PanelChecks();
  void CollectionCheckRvFree();

  void CostumesCheck();
  void NicknameCheck();
  void GiftStatueCheck();
  void ShowerCheck();
  void BarberCheck();
  void ClotheCheck();
  void SportCheck();
  void PizzaCheck();
  void BeautyCheck();
  void RewardBalloonCheck();
  void FollowerPopUpCheck();
  void ThorHammerCheck();
  void LuletteCheck();
  void SponsorshipCheck();
  void SaniRunoCheck();
  void MovieDirectorCheck();
  void FogueCheck();
  void FinderCheck();
  void PhoneHackerCheck();
  void ClotheChangeCheck();

  // Asks the ad controller for an interstitial (it decides whether one shows).
  void AskForInterstitial(bool unlessFirstOrNoAds);

  // The parts both right and wrong outfits share.
  void OutfitOutcome(bool right);
  // What the level stands where the level end's multiplier opens (a prop up
  // high, the free item's bubble) goes instead of showing through it.
  void ClearLevelEndSide();
  void PlayInterfaceClose(bool required);
  void ChoiceSparkle(int child);
  void SetUIShown(bool shown);

  // Whether `holder` holds this level's start panel; shows it if so.
  bool OpensAtStart(const Ref<ViewObject>& holder) const;
  void ShowStartPanel(const Ref<ViewObject>& holder);
  // The top-level "Canvas" of this scene.
  ViewObject* SceneCanvas() const;

  // Shows (or hides) child `index` of a tagged holder. A missing holder was
  // reported at creation; a missing child is reported here.
  void SetChildActive(const Ref<ViewObject>& holder, int index, bool active);
  static void SetShown(const Ref<ViewObject>& object, bool active);
  bool IsChildShown(const Ref<ViewObject>& holder, int index) const;
  // Once per message: a scene that lacks an object says so once.
  void Warn(std::string_view what);
  std::set<std::string, std::less<>> warned_;

  // The count in memory on Follower, stored under "Follower" at each change.
  float FollowerCount() const;
  void SetFollowerCount(float count);
};

}  // namespace fenomen
