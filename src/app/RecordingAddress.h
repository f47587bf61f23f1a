#pragma once

#include <nlohmann/json.hpp>
#include <vector>

namespace fenomen {

class Engine;
class ViewObject;

// Where an object sits, exactly: among the scene's or the persistent
// top-level objects, then child index by child index. Names may repeat; a
// replay must find the very object the session used.
struct RecordingAddress {
  bool persistent = false;
  std::vector<int> path;  // the top-level index first

  static RecordingAddress Of(const Engine& engine, const ViewObject& object);
  // Null when nothing is there (the replay went elsewhere).
  ViewObject* Find(const Engine& engine) const;

  // {"root": "scene" | "persistent", "path": [0, 3, 1]}
  nlohmann::json ToJson() const;
  // False when `json` is not one.
  static bool FromJson(const nlohmann::json& json, RecordingAddress& address);
};

}  // namespace fenomen
