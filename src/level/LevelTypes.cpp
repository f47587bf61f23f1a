/*
 * Registers the behaviours of the level flow, so that scene data can name them, set their fields
 * and call their operations. Each class describes itself in its own static Bind, and this one
 * function calls them one after another.
 */
#include "level/LevelTypes.h"

#include "level/CreativeManager.h"
#include "level/CustomLevelText.h"
#include "level/CustomPanel.h"
#include "level/CustomUI.h"
#include "level/FenomenManager.h"
#include "level/LevelChoice.h"
#include "level/LiveManager.h"
#include "level/LoadNext.h"
#include "level/NewInter.h"
#include "level/NicknamePanel.h"
#include "level/OutcomeLook.h"
#include "level/PhoneManager.h"
#include "level/PresentationTypes.h"
#include "level/SplashSkip.h"
#include "level/TiktokPanel.h"
#include "level/TutorialCanvas.h"
#include "platform/core/Registry.h"

namespace fenomen {

void RegisterLevelTypes(Registry& registry) {
  FenomenManager::Bind(registry);
  LevelChoice::Bind(registry);
  OutcomeLook::Bind(registry);
  SplashSkip::Bind(registry);
  LoadNext::Bind(registry);
  CreativeManager::Bind(registry);
  PhoneManager::Bind(registry);
  TutorialCanvas::Bind(registry);
  NicknamePanel::Bind(registry);
  CustomUI::Bind(registry);
  CustomPanel::Bind(registry);
  CustomLevelText::Bind(registry);
  LiveManager::Bind(registry);
  TiktokPanel::Bind(registry);
  NewInter::Bind(registry);
  // The presentation types register together through one function of their own, unlike the classes
  // above.
  RegisterPresentationTypes(registry);
}

}  // namespace fenomen
