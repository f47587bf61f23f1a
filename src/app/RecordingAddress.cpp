/*
 * Names an object in the view tree by its position, so that a recording can find it again. Of
 * climbs from the object to its root, Find walks back down, and the JSON pair stores the address.
 * An address fits only while the order of roots and siblings is the same.
 */
#include "app/RecordingAddress.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

RecordingAddress RecordingAddress::Of(const Engine& engine, const ViewObject& object) {
  RecordingAddress address;
  const ViewObject* top = &object;
  for (const ViewObject* o = &object; o != nullptr; o = o->Parent()) {
    address.path.push_back(o->SiblingIndex());
    top = o;
  }
  // The climb collects indices from the object upwards: index 2 under root 1 gives [2, 1], turned
  // here into [1, 2].
  std::reverse(address.path.begin(), address.path.end());
  const auto persistent = engine.PersistentRoots();
  address.persistent = std::find(persistent.begin(), persistent.end(), top) != persistent.end();
  return address;
}

ViewObject* RecordingAddress::Find(const Engine& engine) const {
  if (path.empty()) return nullptr;
  const std::vector<ViewObject*> roots =
      persistent ? engine.PersistentRoots() : engine.SceneRoots();
  // The first step picks a root, so it is checked against the list before indexing.
  if (path[0] < 0 || static_cast<std::size_t>(path[0]) >= roots.size()) return nullptr;
  ViewObject* at = roots[static_cast<std::size_t>(path[0])];
  // Stops at the first missing child, and the result is then null.
  for (std::size_t i = 1; i < path.size() && at != nullptr; ++i)
    at = at->Child(path[i]);
  return at;
}

nlohmann::json RecordingAddress::ToJson() const {
  return {{"root", persistent ? "persistent" : "scene"}, {"path", path}};
}

bool RecordingAddress::FromJson(const nlohmann::json& json, RecordingAddress& address) {
  if (!json.is_object() || !json.contains("root") || !json.contains("path")) return false;
  const nlohmann::json& root = json["root"];
  const nlohmann::json& path = json["path"];
  if (!root.is_string() || !path.is_array() || path.empty()) return false;
  if (root != "scene" && root != "persistent") return false;
  address.persistent = root == "persistent";
  // Steps are stored as they are checked, so after false the address may be partly filled.
  address.path.clear();
  for (const auto& step : path) {
    if (!step.is_number_integer()) return false;
    address.path.push_back(step.get<int>());
  }
  return true;
}

}  // namespace fenomen
