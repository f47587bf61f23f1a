#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/SceneList.h"
#include "platform/core/ScenePatch.h"

namespace fenomen {

class Engine;
class ViewObject;

// Builds object trees from JSON scene and template files.
//
// A scene file:  {"objects": [<object>, ...]}, the top-level objects in order.
// An object:     {"name": "Girl" (required), "tag": "Player", "active": true,
//                 "pos": [x, y], "scale": [x, y], "rot": degrees, "size": [w, h],
//                 "persistent": true (top level only: kept across scene loads),
//                 "components": [{"type": "Image", <field>: <value>, ...}],
//                 "children": [<object>, ...]}
//   A component may also say "enabled": false when its type has no field of
//   that name.
// A template instance, anywhere an object may stand:
//                {"template": "FailAnim0", <patch keys for the root>,
//                 "set": {"Girl/Idle": <patch>, "#2": <patch>, "": <patch>}}
//   Templates live in assets/templates/<Name>.json, one object tree each; a
//   root without a name takes the template's. Templates may use templates.
//   A patch: object keys ("name", "active", "pos", ...) replace the target's;
//   "Image": {fields} patches the first Image component, "Image#1" the second;
//   "children+" / "components+" append; "children" / "components" replace.
//   "set" paths are relative to the instance root: names separated by "/",
//   "#n" for child n, "" the root, as the template writes them. Deeper paths
//   apply first, the instance's own keys and set[""] last; replacing
//   "children" above an object another entry patches is an error.
//
// References in fields are paths, resolved once the whole tree exists:
//   relative to the object holding the field ("Child/Sub", "#2", "..",
//   "../Sibling"), or absolute ("/Canvas/Girl/Idle"). In a scene an absolute
//   path looks first among the new scene's top-level objects (a template
//   instance there is part of the scene), then among the live persistent
//   objects. In a runtime template copy (BuildTemplate) it looks in the live
//   game (active scene, then persistent objects); the copy itself is not
//   reachable that way, so it uses relative paths for its own parts.
//
// Every fault throws SceneDataError with the file, the place and the reason:
// the place is the JSON location in that file, then the object path when
// known: "objects[0].children[2].components[0].speed (/Canvas/Girl)". Content
// from a template names the template file and the place in it; a patch names
// the file that holds the patch. Nothing is attached to the live game then.
class SceneLoader {
 public:
  // Lets the game rewrite a scene document before it is built (for example to
  // fill a shared level scene from its content row).
  using SceneHook = std::function<void(const SceneEntry&, nlohmann::json& document)>;

  SceneLoader(Engine& engine, std::filesystem::path assetsDir);

  void SetSceneHook(SceneHook hook) { hook_ = std::move(hook); }
  // The same for a template, once, when its file is first read (after its
  // repeats are expanded); `file` is "templates/<Name>.json". Templates read
  // before are read again.
  using TemplateHook = std::function<void(const std::string& file, nlohmann::json& document)>;
  void SetTemplateHook(TemplateHook hook);

  // The top-level objects of a scene, built but not yet attached or awake.
  std::vector<std::unique_ptr<ViewObject>> BuildScene(const SceneEntry& entry);
  // Builds a scene from a document already in memory (tests, tools).
  std::vector<std::unique_ptr<ViewObject>> BuildSceneDocument(const nlohmann::json& document,
                                                              const std::string& fileName);
  // A fresh copy of the named template, built but not yet attached; relative
  // references resolve inside it, absolute ones in the live game.
  std::unique_ptr<ViewObject> BuildTemplate(std::string_view templateName,
                                            const nlohmann::json& overrides = {});

  bool HasTemplate(std::string_view templateName) const;
  const std::filesystem::path& AssetsDir() const { return assetsDir_; }

  // True for a top-level object of the last scene built (or a template copy)
  // whose data says "persistent": the engine keeps it across scene loads.
  bool IsMarkedPersistent(const ViewObject& object) const;

 private:
  std::vector<std::unique_ptr<ViewObject>> BuildSceneTops(const nlohmann::json& document,
                                                          const std::string& fileName);
  std::unique_ptr<ViewObject> BuildTemplateCopy(std::string_view templateName,
                                                const nlohmann::json& overrides,
                                                const std::string& overridesFile);
  // Null when the template has no file; throws on a file it cannot parse.
  const ScenePatch::TemplateFile* TemplateDocument(std::string_view name);

  Engine& engine_;
  std::filesystem::path assetsDir_;
  SceneHook hook_;
  TemplateHook templateHook_;
  std::unordered_map<std::string, ScenePatch::TemplateFile> templateCache_;
  std::vector<Ref<ViewObject>> persistentMarks_;
};

}  // namespace fenomen
