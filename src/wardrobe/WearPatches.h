#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace fenomen {

class LookTable;

// Scene data dresses a Heroine instance by a look's name or by garments:
//   {"template": "Heroine", "name": "Idle", "wear": "DefaultWoman2", "face": "happy"}
//   {"template": "Heroine", "name": "Clothes", "wear": [["tee", "#ff5fa2"], ["jeans"]]}
// The game's scene hook turns "wear" and "face" (default "neutral") into
// "set" patches on that instance before the scene is built, so a "repeat"
// over content/looks.json can dress one copy per look ("wear": "{name}").
// A rig inside another template's instance is dressed by its patch:
//   {"template": "CostumeOffer", "set": {"Card/Look": {"wear": "Bunny", "face": "happy"}}}
// Templates are dressed the same way when they are first read.
class WearPatches {
 public:
  static constexpr const char* kDefaultFace = "neutral";

  // Whether any object of the document says "wear".
  static bool Present(const nlohmann::json& document);
  // Replaces every "wear" and "face" of `document` (read from `file`) by the
  // patches. Throws SceneDataError naming the file and the object's place.
  static void Apply(nlohmann::json& document, const std::string& file, const LookTable& looks);
};

}  // namespace fenomen
