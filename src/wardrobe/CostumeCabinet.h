#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;
class ViewObject;

namespace wardrobe {
struct Costume;
}

// The costume cabinet, a panel of the house screen: per costume its locked
// look with the unlock button (`…Button1`), its owned look (`…Button2`), the
// button that puts it on (`…Select`) and the mark of the worn one (`…Tick`),
// all redrawn from the stored states. It keeps no state of its own.
class CostumeCabinet : public Behaviour {
 public:
  static void Bind(Registry& registry);

  Ref<ViewObject> bunnyButton1, bunnyButton2, bunnySelect, bunnyTick;
  Ref<ViewObject> militaryButton1, militaryButton2, militarySelect, militaryTick;
  Ref<ViewObject> uniformButton1, uniformButton2, uniformSelect, uniformTick;
  Ref<ViewObject> cardyButton1, cardyButton2, cardySelect, cardyTick;
  Ref<ViewObject> goatButton1, goatButton2, goatSelect, goatTick;
  Ref<ViewObject> creamButton1, creamButton2, creamSelect, creamTick;
  Ref<ViewObject> vampirButton1, vampirButton2, vampirSelect, vampirTick;
  Ref<ViewObject> meatButton1, meatButton2, meatSelect, meatTick;
  Ref<ViewObject> harleyButton1, harleyButton2, harleySelect, harleyTick;
  Ref<ViewObject> pumpkinButton1, pumpkinButton2, pumpkinSelect, pumpkinTick;
  Ref<ViewObject> gypsyButton1, gypsyButton2, gypsySelect, gypsyTick;
  Ref<ViewObject> lgbtButton1, lgbtButton2, lgbtSelect, lgbtTick;
  Ref<ViewObject> bruskoButton1, bruskoButton2, bruskoSelect, bruskoTick;

  void OnEnable() override;
  void Start() override;

  // Every look from the stored states: owned costumes show their owned
  // look, the worn one its tick instead of its select button.
  void CostumeCabinetCheck();
  // The select buttons: the costume is worn, the cabinet closes.
  void Select(const wardrobe::Costume& costume);
  // The unlock buttons ask for the costume's rewarded video; nothing changes
  // before it has played.
  void AskForVideo(const wardrobe::Costume& costume);
  // The heroine is dressed again in the house, the strip slides to her and
  // the cabinet closes.
  void TweenAndCloseCabinet();

 private:
  void ShowTicks();
};

}  // namespace fenomen
