/*
 * Walks a scene document and rewrites outfits into plain "set" patches, in place. Each object is
 * handled before its children: first its own "wear", then those inside its "set", with the look
 * table supplying the patches. Values the scene writes itself win over those of the outfit.
 */
#include "wardrobe/WearPatches.h"

#include <fmt/format.h>

#include <vector>

#include "platform/core/FieldCodec.h"
#include "wardrobe/LookTable.h"

namespace fenomen {

namespace {

// "set" is not walked, so the visitors look through its patches themselves.
constexpr const char* kLists[] = {"objects", "children", "children+"};

// Visits every object of a scene document (its objects and their children,
// added children too) with its place: "objects[0].children[2]".
template <typename Json, typename Visit>
void Walk(Json& value, const std::string& place, const Visit& visit) {
  if (!value.is_object()) return;
  // The visit comes before the lists are looked up, because it may add or erase keys of this
  // object.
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

// A "face" alone counts too, so that it reaches Dress and is rejected there with its place.
bool Dresses(const nlohmann::json& value) {
  return value.is_object() && (value.contains("wear") || value.contains("face"));
}

// Turns the "wear" and "face" of `entry` (an instance, or one of its "set"
// patches) into patches of the rig at `rigPath`, written into `set`; what
// `set` already holds for those paths stays on top of the outfit.
void Dress(nlohmann::json& entry, nlohmann::json& set, const std::string& rigPath,
           const std::string& file, const std::string& place, const LookTable& looks) {
  const auto wear = entry.find("wear");
  if (wear == entry.end()) throw SceneDataError(file, place + ".face", "a face goes with \"wear\"");
  const Outfit outfit = ReadOutfit(*wear, file, place + ".wear");
  std::string face = WearPatches::kDefaultFace;
  if (const auto given = entry.find("face"); given != entry.end()) {
    if (!given->is_string()) {
      throw SceneDataError(file, place + ".face",
                           fmt::format("expected a face's name, got {}", given->dump()));
    }
    face = given->get<std::string>();
  }
  // In Apply, `set` may lie inside `entry`. nlohmann::json keeps object members in a std::map, so
  // erasing these two keys leaves that reference valid.
  entry.erase("wear");
  entry.erase("face");
  nlohmann::json patches = nlohmann::json::object();
  looks.Dress(patches, rigPath, outfit, face, file, place + ".wear");
  for (auto& [path, patch] : patches.items()) {
    // The scene's own patch is merged over the outfit's: if both give the same field, the scene's
    // value stays, and fields only the outfit gives are kept.
    if (const auto own = set.find(path); own != set.end()) patch.merge_patch(*own);
    set[path] = std::move(patch);
  }
}

nlohmann::json& SetOf(nlohmann::json& object, const std::string& file, const std::string& place) {
  // operator[] creates a missing "set" as null, which the next line turns into an empty object.
  nlohmann::json& set = object["set"];
  if (set.is_null()) set = nlohmann::json::object();
  if (!set.is_object()) {
    throw SceneDataError(file, place + ".set", "wrong value type: expected an object of patches");
  }
  return set;
}

}  // namespace

bool WearPatches::Present(const nlohmann::json& document) {
  bool found = false;
  Walk(document, "", [&found](const nlohmann::json& object, const std::string&) {
    found = found || Dresses(object);
    const auto set = object.find("set");
    if (set == object.end() || !set->is_object()) return;
    for (const auto& [path, patch] : set->items())
      found = found || Dresses(patch);
  });
  return found;
}

void WearPatches::Apply(nlohmann::json& document, const std::string& file, const LookTable& looks) {
  Walk(document, "", [&](nlohmann::json& object, const std::string& place) {
    if (Dresses(object)) Dress(object, SetOf(object, file, place), "", file, place, looks);
    // A rig inside a template instance: "set": {"Card/Look": {"wear": "Bunny"}}.
    const auto set = object.find("set");
    if (set == object.end() || !set->is_object()) return;
    // The paths are gathered first, because the loop below erases and inserts keys in the set that
    // is being iterated here.
    std::vector<std::string> rigs;
    for (const auto& [path, patch] : set->items()) {
      if (Dresses(patch)) rigs.push_back(path);
    }
    for (const std::string& path : rigs) {
      // The patch leaves the set before Dress runs, otherwise its "wear" would be merged back in
      // as one of the scene's own values. What remains of it is merged in last, over the outfit's
      // patch for the same path.
      nlohmann::json entry = std::move((*set)[path]);
      set->erase(path);
      const std::string at = place.empty() ? fmt::format("set[\"{}\"]", path)
                                           : fmt::format("{}.set[\"{}\"]", place, path);
      Dress(entry, *set, path, file, at, looks);
      (*set)[path].merge_patch(entry);
    }
  });
}

}  // namespace fenomen
