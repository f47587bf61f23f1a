/*
 * Maps target names to their fuzz functions through one table built on first use; FindTarget
 * returns a pointer into it, which stays valid because the static vector is const.
 */
#include "targets/FuzzTargets.h"

namespace fenomen::fuzz {

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"scene", &SceneFile},
      {"template", &TemplatePatch},
      {"levels", &LevelTable},
      {"save_import", &SaveImport},
      {"analytics_settings", &AnalyticsSettingsFile},
      {"ads_settings", &AdsSettingsFiles},
      {"strings", &StringTableFile},
  };
  return targets;
}

const Target* FindTarget(std::string_view name) {
  for (const Target& t : Targets()) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

}  // namespace fenomen::fuzz
