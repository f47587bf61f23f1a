#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/services/ConsentDialog.h"

namespace fenomen {

class Registry;
class ViewObject;

// The consent question as the player sees it (the template "ConsentScreen",
// kept across scene loads above everything but the rating dialog): allow
// personalised ads or not, with links to the game's privacy policy and to
// each ad partner's. It has no close button: the question is answered. The
// answer goes back through the main-thread queue.
class ConsentScreen : public Behaviour, public ConsentDialog {
 public:
  static void Bind(Registry& registry);
  static inline Ref<ConsentScreen> instance;

  Ref<ViewObject> panel;     // the question, hidden while not asked
  Ref<ViewObject> partners;  // the ad partners' list
  Ref<ViewObject> partnerList;

  void Awake() override;
  void OnDestroy() override;

  void Show(const ConsentRequest& request, Done done) override;
  bool IsOpen() const override;

  void Accept();
  void Decline();
  void OpenPolicy();
  void TogglePartners();

 private:
  void Finish(ConsentAnswer answer);
  void FillPartners();

  bool claimed_ = false;
  ConsentRequest request_;
  Done done_;
  std::vector<Ref<ViewObject>> rows_;
};

}  // namespace fenomen
