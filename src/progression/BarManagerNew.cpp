/*
 * Works out the chapter and stage from the active scene's index, then shows that chapter's child
 * in each stage object together with the marker of the stage reached. Every enabling runs the
 * whole refresh again through StartProgressBar. barNumber ties the steps together, as it picks the
 * child to hide as well as the child to show.
 */
#include "progression/BarManagerNew.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/ViewObject.h"
#include "progression/ProgressionRules.h"

namespace fenomen {

namespace {

void SetShown(const Ref<ViewObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void BarManagerNew::Awake() {
  ShowChapter(false);
  HideMarkers();
}

void BarManagerNew::OnEnable() {
  StartProgressBar();
}

void BarManagerNew::StartProgressBar() {
  sceneIndex = GetEngine().ActiveSceneIndex();
  // A second fill still waiting from an earlier run would otherwise light slideUp after the
  // markers were cleared.
  CancelInvoke("CallSecoundFillLater");
  // Has to come before FindBarNumber, which overwrites barNumber. Going from chapter child 2 to 3,
  // the other order would hide child 3 and leave child 2 on screen.
  ShowChapter(false);
  HideMarkers();
  FindBarNumber();
  ShowChapter(true);
  switch (activationNumber) {
    case 0:
      SetShown(barBottomRadar, true);
      break;
    case 1:
      SetShown(barMidRadar, true);
      SetShown(slideBottom, true);
      break;
    // Any stage other than 0 and 1 lands here: the lower slide shows at once, the upper one 0.9
    // seconds later.
    default:
      SetShown(barTopRadar, true);
      SetShown(slideBottom, true);
      Invoke("CallSecoundFillLater", kSecondFillDelay);
      break;
  }
}

void BarManagerNew::FindBarNumber() {
  const auto chapter = progression::ChapterFor(sceneIndex, GetEngine().SceneCount());
  if (!chapter) {
    // Past the chapters: the bar hides and keeps what it had.
    SetShown(barMain, false);
    return;
  }
  barNumber = chapter->barNumber;
  activationNumber = chapter->stage;
}

void BarManagerNew::CallSecoundFillLater() {
  SetShown(slideUp, true);
}

void BarManagerNew::ShowChapter(bool shown) {
  for (const Ref<ViewObject>& stage : {barTop, barMid, barBottom}) {
    if (!stage) continue;
    if (ViewObject* chapter = stage->Child(barNumber)) chapter->SetActive(shown);
  }
}

void BarManagerNew::HideMarkers() {
  for (const Ref<ViewObject>& marker :
       {barTopRadar, barMidRadar, barBottomRadar, slideBottom, slideUp}) {
    SetShown(marker, false);
  }
}

void BarManagerNew::Bind(Registry& registry) {
  registry.Add<BarManagerNew>("BarManagerNew")
      .Field("barMain", &BarManagerNew::barMain)
      .Field("barTop", &BarManagerNew::barTop)
      .Field("barMid", &BarManagerNew::barMid)
      .Field("barBottom", &BarManagerNew::barBottom)
      .Field("barTopRadar", &BarManagerNew::barTopRadar)
      .Field("barMidRadar", &BarManagerNew::barMidRadar)
      .Field("barBottomRadar", &BarManagerNew::barBottomRadar)
      .Field("slideBottom", &BarManagerNew::slideBottom)
      .Field("slideUp", &BarManagerNew::slideUp)
      .Op("StartProgressBar", &BarManagerNew::StartProgressBar)
      .Op("FindBarNumber", &BarManagerNew::FindBarNumber)
      .Op("CallSecoundFillLater", &BarManagerNew::CallSecoundFillLater);
}

}  // namespace fenomen
