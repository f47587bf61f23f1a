#include "wardrobe/WearPatches.h"

#include <fmt/format.h>

#include "platform/core/FieldCodec.h"
#include "wardrobe/LookTable.h"

namespace fenomen {

namespace {

constexpr const char* kLists[] = {"objects", "children", "children+"};

// Visits every object of a scene document (its objects and their children,
// added children too) with its place: "objects[0].children[2]".
template <typename Json, typename Visit>
void Walk(Json& value, const std::string& place, const Visit& visit) {
  if (!value.is_object()) return;
  visit(value, place);
  for (const char* list : kLists) {
    const auto it = value.find(list);
    if (it == value.end() || !it->is_array()) continue;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const std::string at =
          place.empty() ? fmt::format("{}[{}]", list, i) : fmt::format("{}.{}[{}]", place, list, i);
      Walk((*it)[i], at, visit);
    }
  }
}

}  // namespace

bool WearPatches::Present(const nlohmann::json& document) {
  bool found = false;
  Walk(document, "", [&found](const nlohmann::json& object, const std::string&) {
    found = found || object.contains("wear") || object.contains("face");
  });
  return found;
}

void WearPatches::Apply(nlohmann::json& document, const std::string& file, const LookTable& looks) {
  Walk(document, "", [&](nlohmann::json& object, const std::string& place) {
    const auto wear = object.find("wear");
    if (wear == object.end()) {
      if (object.contains("face")) {
        throw SceneDataError(file, place + ".face", "a face goes with \"wear\"");
      }
      return;
    }
    const Outfit outfit = ReadOutfit(*wear, file, place + ".wear");
    std::string face = kDefaultFace;
    if (const auto given = object.find("face"); given != object.end()) {
      if (!given->is_string()) {
        throw SceneDataError(file, place + ".face",
                             fmt::format("expected a face's name, got {}", given->dump()));
      }
      face = given->get<std::string>();
    }
    nlohmann::json& set = object["set"];
    if (set.is_null()) set = nlohmann::json::object();
    if (!set.is_object()) {
      throw SceneDataError(file, place + ".set", "wrong value type: expected an object of patches");
    }
    // The instance's own patches go on top of the outfit.
    nlohmann::json patches = nlohmann::json::object();
    looks.Dress(patches, "", outfit, face, file, place + ".wear");
    patches.merge_patch(set);
    set = std::move(patches);
    object.erase("wear");
    object.erase("face");
  });
}

}  // namespace fenomen
