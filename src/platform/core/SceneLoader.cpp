/*
 * Turns scene and template JSON into trees of ViewObjects. A document is read, has its repeats
 * expanded and passes through an optional hook; a ScenePatch then plans the objects and a
 * TreeBuilder creates them. Steps that need other objects are deferred while the trees grow and
 * run in Finish, which must come after the last BuildTop. Template documents are cached once
 * prepared, and objects marked persistent are remembered in persistentMarks_, which a scene build
 * resets and a template copy adds to.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneRepeat.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

namespace {

// Builds ViewObjects from planned data and answers the field binders: the
// current place for errors, deferred steps and path resolution.
class TreeBuilder final : public FieldContext {
 public:
  // `liveTops`: absolute paths resolve in the live game (runtime template
  // copies) instead of among the objects being built (scenes).
  TreeBuilder(Engine& engine, const ScenePatch& plan, bool liveTops)
      : engine_(engine), registry_(engine.GetRegistry()), plan_(plan), liveTops_(liveTops) {}

  std::unique_ptr<ViewObject> BuildTop(const PlannedObject& planned) {
    auto top = std::make_unique<ViewObject>(engine_, ReadName(planned));
    // Listed so that absolute paths can find the new scene's objects. A runtime copy is not
    // listed; Resolve fetches the live scene's roots for it instead.
    if (!liveTops_) tops_.push_back(top.get());
    Fill(*top, planned, true);
    return top;
  }

  // Runs the deferred steps (references) once every object exists.
  void Finish() {
    // A step may defer another one; the list can grow while it runs.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
      // Moved out first: if the step defers another one, deferred_ may reallocate, which would
      // move the function while it runs.
      Step step = std::move(deferred_[i]);
      // Restoring the place makes relative paths start at the field's owner again and makes errors
      // name its key.
      owner_ = step.owner;
      site_ = step.site;
      key_ = step.key;
      Guarded([&] { step.run(*this); });
    }
    deferred_.clear();
  }

  // Empties the list, so call it once, after the objects are built.
  std::vector<ViewObject*> TakeMarks() { return std::move(marks_); }

  [[noreturn]] void Fail(const std::string& reason) override {
    // Combines the place in the data with the object's path in the tree. There is no owner while a
    // name is being read, as the object does not exist yet.
    std::string place = plan_.Location(site_, key_);
    if (owner_ != nullptr) place += fmt::format(" ({})", owner_->Path());
    throw SceneDataError(*plan_.Site(site_).file, std::move(place), reason);
  }

  void Defer(std::function<void(FieldContext&)> step) override {
    // The current place is saved with the step, because owner_, site_ and key_ will have moved on
    // by the time it runs.
    deferred_.push_back({owner_, site_, key_, std::move(step)});
  }

  ViewObject& Resolve(std::string_view path) override {
    if (path.empty()) Fail("dangling reference: empty path");
    // Without a leading slash the path starts at the object whose field is being read.
    if (path.front() != '/') return Walk(Owner(), path, path);
    std::string_view rest = path.substr(1);
    // "/Room/Door" splits into first = "Room" and rest = "Door". "/Room" leaves rest empty, which
    // stands for the top-level object itself.
    const auto slash = rest.find('/');
    const std::string_view first = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);

    if (!rootsTaken_) {
      // Read once per build: the live game does not change while data is read.
      if (liveTops_) tops_ = engine_.SceneRoots();
      persistent_ = engine_.PersistentRoots();
      rootsTaken_ = true;
    }
    if (!first.empty() && first.front() == '#') {
      // "/#2/Door" starts at the third top-level object. Positions count within tops_ alone, so
      // persistent roots cannot be reached by number.
      return Walk(*IndexedChild(tops_, first, path, "the top level"), rest, path);
    }
    // Two top-level objects may share a name; the first whose path resolves wins.
    ViewObject* named = nullptr;
    // Scene tops are tried before persistent roots, so they win a path that resolves in both
    // lists.
    for (const auto* list : {&tops_, &persistent_}) {
      for (ViewObject* top : *list) {
        if (top->Name() != first) continue;
        if (named == nullptr) named = top;
        if (ViewObject* found = TryWalk(*top, rest)) return *found;
      }
    }
    if (named == nullptr) {
      Fail(fmt::format("dangling reference: \"{}\" (no top-level object \"{}\")", path, first));
    }
    // Reached only when no candidate resolved. Walking the first one again, step by step, lets the
    // error name the step that is missing.
    return Walk(*named, rest, path);
  }

  ViewObject& Owner() override {
    if (owner_ == nullptr) Fail("no object here to resolve a path from");
    return *owner_;
  }
  Engine& GetEngine() override { return engine_; }

 private:
  struct Step {
    ViewObject* owner = nullptr;
    int site = 0;
    // A view, not a copy: the text behind it must stay alive until Finish has run.
    std::string_view key;
    std::function<void(FieldContext&)> run;
  };

  void At(ViewObject* owner, int site, std::string_view key) {
    owner_ = owner;
    site_ = site;
    key_ = key;
  }

  // Runs before the object is made, so its faults carry no object path. A "name" key wins over the
  // plan's default name; having neither is an error, and so is an empty name.
  std::string ReadName(const PlannedObject& planned) {
    for (const auto& value : planned.keys) {
      if (value.key != "name") continue;
      At(nullptr, value.site, value.key);
      std::string name;
      FieldCodec<std::string>::Read(*value.value, name, *this);
      if (name.empty()) Fail("empty name");
      return name;
    }
    if (!planned.defaultName.empty()) return std::string(planned.defaultName);
    At(nullptr, planned.site, {});
    Fail("missing field \"name\"");
  }

  // A reader that trips over a value the JSON library refuses is a fault at
  // the current place, like any other.
  template <typename F>
  void Guarded(F&& read) {
    try {
      read();
    } catch (const nlohmann::json::exception& e) {
      Fail(fmt::format("bad value: {}", e.what()));
    }
  }

  void Fill(ViewObject& object, const PlannedObject& planned, bool topLevel) {
    for (const auto& value : planned.keys)
      Guarded([&] { ReadObjectKey(object, value, topLevel); });
    for (const auto& component : planned.components)
      AddComponent(object, component);
    for (const auto& child : planned.children) {
      ViewObject* built = object.CreateChild(ReadName(child));
      // Passing false is what makes "layer" and a true "persistent" an error below the top level.
      Fill(*built, child, false);
    }
  }

  void ReadObjectKey(ViewObject& object, const PlannedValue& value, bool topLevel) {
    // Set before any reading, so that a failure in a codec is reported against this key.
    At(&object, value.site, value.key);
    const nlohmann::json& v = *value.value;
    const std::string_view key = value.key;
    if (key == "name") return;  // read before the object was made
    if (key == "tag") {
      std::string tag;
      FieldCodec<std::string>::Read(v, tag, *this);
      object.SetTag(std::move(tag));
    } else if (key == "active") {
      bool active = true;
      FieldCodec<bool>::Read(v, active, *this);
      object.SetActive(active);
    } else if (key == "pos") {
      FieldCodec<Vec2>::Read(v, object.localPosition, *this);
    } else if (key == "scale") {
      FieldCodec<Vec2>::Read(v, object.localScale, *this);
    } else if (key == "size") {
      FieldCodec<Vec2>::Read(v, object.size, *this);
    } else if (key == "rot") {
      FieldCodec<float>::Read(v, object.localRotation, *this);
    } else if (key == "layer") {
      FieldCodec<int>::Read(v, object.layer, *this);
      if (!topLevel) Fail("\"layer\" is only allowed on a top-level object");
    } else if (key == "persistent") {
      bool persistent = false;
      FieldCodec<bool>::Read(v, persistent, *this);
      // Only a true value is refused on a child; an explicit false is accepted there and changes
      // nothing.
      if (persistent && !topLevel) Fail("\"persistent\" is only allowed on a top-level object");
      // Only collected here; the loader turns the marks into persistentMarks_ after Finish, so a
      // build that fails adds none.
      if (persistent) marks_.push_back(&object);
    } else {
      Fail(fmt::format("unknown field \"{}\"", key));
    }
  }

  void AddComponent(ViewObject& object, const PlannedComponent& planned) {
    At(&object, planned.site, "type");
    const TypeInfo* type = registry_.Find(planned.type);
    if (type == nullptr) Fail(fmt::format("unknown type \"{}\"", planned.type));
    std::unique_ptr<Behaviour> created = registry_.Create(planned.type);
    // The name is known at this point, so null means the type was registered without a create
    // function.
    if (created == nullptr) Fail(fmt::format("type \"{}\" cannot be built from data", type->name));
    // Not attached to the live game yet: no lifecycle runs here.
    Behaviour* component = object.AddComponent(std::move(created));
    for (const auto& field : planned.fields) {
      At(&object, field.site, field.key);
      // Registered fields are looked up first, so a type with its own "enabled" field receives the
      // value itself and SetEnabled is not called.
      if (const FieldInfo* info = type->FindField(field.key)) {
        Guarded([&] { info->bind(*component, *field.value, *this); });
      } else if (field.key == "enabled") {
        bool enabled = true;
        FieldCodec<bool>::Read(*field.value, enabled, *this);
        component->SetEnabled(enabled);
      } else {
        Fail(fmt::format("unknown field \"{}\" on {}", field.key, type->name));
      }
    }
  }

  ViewObject* IndexedChild(const std::vector<ViewObject*>& list, std::string_view step,
                           std::string_view path, const std::string& where) {
    int index = -1;
    const std::string_view digits = step.substr(1);
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole text must be a number: "2" passes, "2x" stops early at the x, and a bare "#" has
    // no digits to read. With three children the valid indexes are 0 to 2.
    if (ec != std::errc() || p != digits.data() + digits.size() || index < 0 ||
        index >= static_cast<int>(list.size())) {
      Fail(fmt::format("bad child index {} in \"{}\" ({} has {} {})", digits, path, where,
                       list.size(), list.size() == 1 ? "child" : "children"));
    }
    return list[static_cast<std::size_t>(index)];
  }

  // Follows relative steps from `start`; null on any miss.
  static ViewObject* TryWalk(ViewObject& start, std::string_view steps) {
    // No steps left means the path named the starting object itself.
    if (steps.empty()) return &start;
    return start.Find(steps);
  }

  // Follows relative steps from `start`, failing with the first missing step.
  ViewObject& Walk(ViewObject& start, std::string_view steps, std::string_view path) {
    ViewObject* at = &start;
    while (!steps.empty()) {
      // For "../#0/Lamp" the passes take "..", "#0" and "Lamp" in turn: up to the parent, down to
      // its first child, then to that child's own child Lamp.
      const auto slash = steps.find('/');
      const std::string_view step = steps.substr(0, slash);
      steps = slash == std::string_view::npos ? std::string_view{} : steps.substr(slash + 1);
      // Empty steps come from doubled slashes, so "A//B" and "A/./B" reach the same object as
      // "A/B".
      if (step.empty() || step == ".") continue;
      if (step == "..") {
        ViewObject* parent = at->Parent();
        if (parent == nullptr) {
          Fail(fmt::format("dangling reference: \"{}\" (goes above {})", path, at->Path()));
        }
        at = parent;
      } else if (step.front() == '#') {
        // IndexedChild works on raw pointers, the form the top-level lists have, so the owned
        // children are first copied into such a list.
        std::vector<ViewObject*> children;
        children.reserve(at->Children().size());
        for (const auto& c : at->Children())
          children.push_back(c.get());
        at = IndexedChild(children, step, path, at->Path());
      } else {
        ViewObject* next = at->FindChild(step);
        if (next == nullptr) {
          Fail(fmt::format("dangling reference: \"{}\" (no \"{}\" under {})", path, step,
                           at->Path()));
        }
        at = next;
      }
    }
    return *at;
  }

  Engine& engine_;
  const Registry& registry_;
  // Held by reference: the plan must outlive the builder, since Fail asks it for locations.
  const ScenePatch& plan_;
  bool liveTops_;
  std::vector<ViewObject*> tops_;  // the new scene's, or the live scene's for a runtime copy
  std::vector<ViewObject*> persistent_;
  bool rootsTaken_ = false;
  std::vector<ViewObject*> marks_;
  std::vector<Step> deferred_;
  ViewObject* owner_ = nullptr;
  int site_ = 0;
  std::string_view key_;
};

}  // namespace

SceneLoader::SceneLoader(Engine& engine, std::filesystem::path assetsDir)
    : engine_(engine), assetsDir_(std::move(assetsDir)) {}

namespace {

// What the JSON library throws past the checks above is still a fault of the
// data, reported like the others.
template <typename F>
auto AsDataError(const std::string& file, F&& build) {
  try {
    return build();
  } catch (const nlohmann::json::exception& e) {
    throw SceneDataError(file, "(while building)", e.what());
  }
}

}  // namespace

std::vector<std::unique_ptr<ViewObject>> SceneLoader::BuildScene(const SceneEntry& entry) {
  nlohmann::json document = ReadSceneData(assetsDir_ / entry.file, entry.file);
  // Expansion comes before the hook, so the hook works on the expanded document.
  SceneRepeat(assetsDir_).Expand(document, entry.file);
  if (hook_) {
    try {
      hook_(entry, document);
    } catch (const nlohmann::json::exception& e) {
      throw SceneDataError(entry.file, "scene hook", e.what());
    }
  }
  return BuildSceneDocument(document, entry.file);
}

std::vector<std::unique_ptr<ViewObject>> SceneLoader::BuildSceneDocument(
    const nlohmann::json& given, const std::string& fileName) {
  return AsDataError(fileName, [&] {
    std::optional<nlohmann::json> expanded;
    // The given document is const, so expanding needs a copy. It is made only when repeats are
    // present, for instance ones that a scene hook added after the first expansion.
    if (SceneRepeat::HasRepeats(given)) {
      expanded = given;
      SceneRepeat(assetsDir_).Expand(*expanded, fileName);
    }
    return BuildSceneTops(expanded ? *expanded : given, fileName);
  });
}

std::vector<std::unique_ptr<ViewObject>> SceneLoader::BuildSceneTops(const nlohmann::json& document,
                                                                     const std::string& fileName) {
  // Cleared up front, so the marks of the previous scene are gone even if this build throws.
  persistentMarks_.clear();
  // The plan asks for templates through this callback, so their files are read on demand and
  // shared through the cache.
  ScenePatch plan(engine_.GetRegistry(),
                  [this](std::string_view name) { return TemplateDocument(name); });
  const std::vector<PlannedObject> planned = plan.PlanScene(document, fileName);

  TreeBuilder builder(engine_, plan, false);
  std::vector<std::unique_ptr<ViewObject>> tops;
  tops.reserve(planned.size());
  for (const auto& object : planned)
    tops.push_back(builder.BuildTop(object));
  // Runs after all the tops are built, so a reference in the first can reach an object in the
  // last.
  builder.Finish();
  for (ViewObject* marked : builder.TakeMarks())
    persistentMarks_.emplace_back(marked);
  return tops;
}

std::unique_ptr<ViewObject> SceneLoader::BuildTemplate(std::string_view templateName,
                                                       const nlohmann::json& overrides) {
  // The overrides are passed in by the caller and have no file, so errors show this label where a
  // file name would stand.
  const std::string overridesFile = fmt::format("overrides of template {}", templateName);
  return AsDataError(overridesFile,
                     [&] { return BuildTemplateCopy(templateName, overrides, overridesFile); });
}

std::unique_ptr<ViewObject> SceneLoader::BuildTemplateCopy(std::string_view templateName,
                                                           const nlohmann::json& overrides,
                                                           const std::string& overridesFile) {
  ScenePatch plan(engine_.GetRegistry(),
                  [this](std::string_view name) { return TemplateDocument(name); });
  const PlannedObject planned = plan.PlanTemplate(templateName, overrides, overridesFile);

  TreeBuilder builder(engine_, plan, true);
  std::unique_ptr<ViewObject> copy = builder.BuildTop(planned);
  builder.Finish();
  // Old marks of objects since destroyed read null; drop them as we go.
  std::erase_if(persistentMarks_, [](const Ref<ViewObject>& r) { return !r; });
  for (ViewObject* marked : builder.TakeMarks())
    persistentMarks_.emplace_back(marked);
  return copy;
}

void SceneLoader::SetTemplateHook(TemplateHook hook) {
  templateHook_ = std::move(hook);
  // Cached documents have already been through the previous hook, so they are dropped and will be
  // read again for the new one. Pointers returned earlier by TemplateDocument end here.
  templateCache_.clear();
}

bool SceneLoader::HasTemplate(std::string_view templateName) const {
  // A cached template counts as present even if its file has since been removed.
  if (templateCache_.count(std::string(templateName)) != 0) return true;
  // With an error code, a path that cannot be examined answers false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(
      assetsDir_ / "templates" / (std::string(templateName) + ".json"), ec);
}

bool SceneLoader::IsMarkedPersistent(const ViewObject& object) const {
  // A mark whose object has been destroyed reads null, so it cannot match a live object.
  return std::any_of(persistentMarks_.begin(), persistentMarks_.end(),
                     [&object](const Ref<ViewObject>& r) { return r.Get() == &object; });
}

const ScenePatch::TemplateFile* SceneLoader::TemplateDocument(std::string_view name) {
  const std::string key(name);
  if (auto it = templateCache_.find(key); it != templateCache_.end()) return &it->second;
  const auto path = assetsDir_ / "templates" / (key + ".json");
  std::error_code ec;
  // A miss is not cached, so a file that appears later is found by the next call.
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  // Reaches the cache only after reading, expansion and the hook have all succeeded, so a template
  // that failed is read afresh next time.
  ScenePatch::TemplateFile entry;
  entry.file = "templates/" + key + ".json";
  entry.document = ReadSceneData(path, entry.file);
  SceneRepeat(assetsDir_).Expand(entry.document, entry.file);
  if (templateHook_) {
    try {
      templateHook_(entry.file, entry.document);
    } catch (const nlohmann::json::exception& e) {
      throw SceneDataError(entry.file, "template hook", e.what());
    }
  }
  // Node-based map: pointers into cached documents stay valid as it grows.
  return &templateCache_.emplace(key, std::move(entry)).first->second;
}

}  // namespace fenomen
