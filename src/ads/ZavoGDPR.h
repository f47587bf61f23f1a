#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/services/ConsentDialog.h"

namespace fenomen {

class Registry;

// The publisher's consent module. Whether consent law applies comes from
// Initialize (the ad controller passes on what the mediation service
// reports); the player's answer is kept in its own saved keys and the
// consent screen opens by itself only while no answer is kept, otherwise
// only through Show() (the house's privacy button). Its notifications go
// through the main-thread queue.
class ZavoGDPR : public Behaviour {
 public:
  enum class UserStatus { NotSet = 0, Applies = 1, DoesNotApply = 2, Unknown = 3 };

  static void Bind(Registry& registry);
  static inline Ref<ZavoGDPR> instance;

  // The game's own privacy policy, offered on the screen.
  std::string policyUrl;
  // The ad partners the screen lists; set by the publisher's SDK.
  std::vector<ConsentPartner> partners;

  void Awake() override;
  void OnDestroy() override;

  // The module's state and operations; harmless defaults while no module
  // is on stage.
  static void Initialize(UserStatus status);
  static UserStatus Status();
  // The player answered the consent question once.
  static bool Completed();
  // Consent law applies, so the screen may be shown.
  static bool CanShowGdpr();
  // Ads may use the player's data: she accepted, or the law does not apply.
  static bool AdConsentGranted();
  static void Show();
  static void AddOnClosed(std::function<void()> handler);
  static void AddOnAdConsentUpdated(std::function<void()> handler);

 private:
  void Open();
  void Answered(ConsentAnswer answer);
  void Post(const std::vector<std::function<void()>>& handlers);

  UserStatus status_ = UserStatus::NotSet;
  std::vector<std::function<void()>> onClosed_;
  std::vector<std::function<void()>> onAdConsentUpdated_;
};

}  // namespace fenomen
