#pragma once

#include "ads/ZavoCoreContext.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace fenomen {

class Registry;

// The publisher's SDK core, kept for the whole run: before the first frame
// it reads its settings file, applies the records to the ad controller and
// to RemoteConfig, attaches its log at the debug level of the file, hands
// the consent module the ad partners, and starts its modules in the order
// of their priority.
class Zavo : public Behaviour {
 public:
  static void Bind(Registry& registry);
  static inline Ref<Zavo> instance;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  const ZavoCoreContext& Context() const { return context_; }

 private:
  bool claimed_ = false;
  ZavoCoreContext context_;
};

}  // namespace fenomen
