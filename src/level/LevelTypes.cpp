#include "level/LevelTypes.h"

#include "level/CreativeManager.h"
#include "level/CustomLevelText.h"
#include "level/CustomPanel.h"
#include "level/CustomUI.h"
#include "level/FenomenManager.h"
#include "level/LevelChoice.h"
#include "level/LoadNext.h"
#include "level/NicknamePanel.h"
#include "level/PhoneManager.h"
#include "level/SplashSkip.h"
#include "level/TutorialCanvas.h"
#include "platform/core/Animator.h"
#include "platform/core/InputField.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"

namespace fenomen {

void RegisterLevelTypes(Registry& registry) {
  registry.Add<FenomenManager>("FenomenManager")
      .Field("canvas", &FenomenManager::canvas)
      .Field("idle", &FenomenManager::idle)
      .Field("clothes", &FenomenManager::clothes)
      .Field("clothes2", &FenomenManager::clothes2)
      .Field("hearts", &FenomenManager::hearts)
      .Field("avatarHappy", &FenomenManager::avatarHappy)
      .Field("avatarSad", &FenomenManager::avatarSad)
      .Field("textFollower", &FenomenManager::textFollower)
      .Field("testArea1", &FenomenManager::testArea1)
      .Field("testArea2", &FenomenManager::testArea2)
      .Op("Right", &FenomenManager::Right)
      .Op("Left", &FenomenManager::Left)
      .Op("Clothes", &FenomenManager::Clothes)
      .Op("Clothes2", &FenomenManager::Clothes2)
      .Op("Fail", &FenomenManager::Fail)
      .Op("NextScene", &FenomenManager::NextScene)
      .Op("NextSceneTutorial", &FenomenManager::NextSceneTutorial)
      .Op("NextSceneDissmis", &FenomenManager::NextSceneDissmis)
      .Op("Restart", &FenomenManager::Restart)
      .Op("Reset", &FenomenManager::Reset)
      .Op("TryAgain", &FenomenManager::TryAgain)
      .Op("WronTrend", &FenomenManager::WronTrend)
      .Op("PanelClose", &FenomenManager::PanelClose)
      .Op("StartGameCustomLevelPanel", &FenomenManager::StartGameCustomLevelPanel)
      .Op("CallWithDelayShowInter", &FenomenManager::CallWithDelayShowInter)
      .Op("ShowInterAfterReview", &FenomenManager::ShowInterAfterReview)
      .Op("BeggerManCheck", &FenomenManager::BeggerManCheck)
      .Op("CollectionCheck", &FenomenManager::CollectionCheck)
      .Op("UpdateFollower", &FenomenManager::UpdateFollower)
      .Op("Get50KFollower", &FenomenManager::Get50KFollower)
      .Op("CloseUI", &FenomenManager::CloseUI)
      .Op("OpenUI", &FenomenManager::OpenUI);

  registry.Add<LevelChoice>("LevelChoice")
      .Field("rightOutcome", &LevelChoice::rightOutcome)
      .Field("leftOutcome", &LevelChoice::leftOutcome)
      .Op("RightChosen", &LevelChoice::RightChosen)
      .Op("LeftChosen", &LevelChoice::LeftChosen);

  registry.Add<SplashSkip>("SplashSkip")
      .Field("house", &SplashSkip::house)
      .Field("custom", &SplashSkip::custom)
      .Field("customLevel", &SplashSkip::customLevel);

  // Its one operation is the target of its own delayed call.
  registry.Add<LoadNext>("LoadNext").Op("NextScene", &LoadNext::NextScene);

  registry.Add<CreativeManager>("CreativeManager")
      .Field("idle", &CreativeManager::idle)
      .Field("clothes", &CreativeManager::clothes)
      .Field("canvas", &CreativeManager::canvas)
      .Op("TrueChoice", &CreativeManager::TrueChoice);

  registry.Add<PhoneManager>("PhoneManager")
      .Op("AnswerTrue", &PhoneManager::AnswerTrue)
      .Op("AnswerFalse", &PhoneManager::AnswerFalse)
      .Op("Restart", &PhoneManager::Restart)
      .Op("GoToHouse", &PhoneManager::GoToHouse);

  registry.Add<TutorialCanvas>("TutorialCanvas")
      .Field("counter", &TutorialCanvas::counter)
      .Field("house", &TutorialCanvas::house)
      .Op("OpenHouse", &TutorialCanvas::OpenHouse)
      .Op("StoryChange", &TutorialCanvas::StoryChange)
      .Op("VibrateAndPop", &TutorialCanvas::VibrateAndPop)
      .Op("VibrateElectric", &TutorialCanvas::VibrateElectric);

  registry.Add<NicknamePanel>("NicknamePanel")
      .Op("Confirm", &NicknamePanel::Confirm)
      .Op("ConfirmWithout", &NicknamePanel::ConfirmWithout);

  registry.Add<CustomUI>("CustomUI")
      .Field("customLevelField", &CustomUI::customLevelField)
      .Field("panelCustom", &CustomUI::panelCustom)
      .Op("ChangeState", &CustomUI::ChangeState)
      .Op("GiveGolds", &CustomUI::GiveGolds)
      .Op("GiveFollower", &CustomUI::GiveFollower)
      .Op("OpenCustomLevel", &CustomUI::OpenCustomLevel)
      .Op("GoToLevel", &CustomUI::GoToLevel)
      .Op("LoadScene", &CustomUI::LoadScene)
      .Op("ResetGame", &CustomUI::ResetGame)
      .Op("OpenPanel", &CustomUI::OpenPanel)
      .Op("ClosePanel", &CustomUI::ClosePanel);

  registry.Add<CustomPanel>("CustomPanel")
      .Op("CustomLevelButton", &CustomPanel::CustomLevelButton)
      .Op("VibrateAndPop", &CustomPanel::VibrateAndPop);

  registry.Add<CustomLevelText>("CustomLevelText");
}

}  // namespace fenomen
