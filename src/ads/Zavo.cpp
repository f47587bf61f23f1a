/*
 * Awake decides which Zavo is in force, and claimed_ carries that to Start and OnDestroy, which do
 * nothing in a copy that lost. Start fills context_ first, because the log, the ad controller,
 * RemoteConfig and the modules' start-up all take their settings from it.
 */
#include "ads/Zavo.h"

#include <algorithm>
#include <vector>

#include "ads/AdController.h"
#include "ads/RemoteConfig.h"
#include "ads/ZavoGDPR.h"
#include "ads/ZavoSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/core/Registry.h"

namespace fenomen {

void Zavo::Awake() {
  if (!ClaimPersistentSingleton(*this, instance)) return;
  claimed_ = true;
}

void Zavo::Start() {
  if (!claimed_) return;
  Engine& engine = GetEngine();
  context_ = ZavoSettings::Load(engine.Config().assetsDir, engine.Config().dataDir, GetLog());
  ZavoDebug::Attach(GetLog(), context_.debug.debugLogLevel);

  AdController* ads = AdController::Instance.Get();
  RemoteConfig::Module().ApplySettings(context_.remoteConfig);
  if (ads != nullptr) ads->ApplySettings(context_.adMediation);
  if (ZavoGDPR* consent = ZavoGDPR::instance.Get(); consent != nullptr && ads != nullptr) {
    // Emptied before filling, so the list holds only the controller's links; a link without a URL
    // is left out.
    consent->partners.clear();
    for (const PrivacyLink& link : ads->_privacyLinks) {
      if (!link.url.empty()) consent->partners.push_back({link.name, link.url});
    }
  }

  std::vector<IZavoSdk*> modules;
  if (ads != nullptr) modules.push_back(ads);
  // Lower numbers go first, and equal priorities keep the order they were pushed in.
  std::stable_sort(modules.begin(), modules.end(), [](const IZavoSdk* a, const IZavoSdk* b) {
    return a->Priority() < b->Priority();
  });
  // Each phase goes through the whole list before the next begins, so a module's OnInitialize runs
  // after every module's OnPreInitialize.
  for (IZavoSdk* module : modules)
    module->OnPreInitialize(context_);
  for (IZavoSdk* module : modules)
    module->OnInitialize(context_);
  for (IZavoSdk* module : modules)
    module->OnPostInitialize(context_);
  if (ads == nullptr) GetLog().Warning("zavo: no ad controller on stage; no ads this run");
}

void Zavo::OnDestroy() {
  // A copy that lost the claim never attached the log, so it must not detach the winner's.
  if (claimed_) ZavoDebug::Detach(GetLog());
}

void Zavo::Bind(Registry& registry) {
  registry.AddStaticReset([] {
    ZavoDebug::Reset();
    RemoteConfig::Reset();
  });
  registry.Add<Zavo>("Zavo");
}

}  // namespace fenomen
