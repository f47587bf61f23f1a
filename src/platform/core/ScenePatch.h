#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace fenomen {

class Registry;

// Where a piece of scene data was written: its file and JSON location, kept
// as a link to the enclosing site and formatted only for an error message
// ("objects[0].children[2]", "objects[3].set[\"Girl\"].Image"). A template's
// root object has an empty location.
struct DataSite {
  const std::string* file = nullptr;
  int parent = -1;       // the enclosing site, -1 at the top of the file
  std::string_view key;  // "objects", "children", "Image#1", a "set" path, ...
  int index = -1;        // position in the list named by `key`, or -1
  bool quoted = false;   // `key` is a "set" path, written ["Girl/Idle"]
};

// One key of an object or of a component and the JSON it was written as.
// Values point into documents that outlive the build (the scene document, the
// template cache, the caller's overrides).
struct PlannedValue {
  std::string_view key;
  const nlohmann::json* value = nullptr;
  int site = 0;
};

struct PlannedComponent {
  std::string_view type;
  int site = 0;
  std::vector<PlannedValue> fields;
};

// An object ready to build: template instances expanded and patched, every
// value still unread, each with the place it came from. Object keys are
// checked when the object is built, so their errors can name its path.
struct PlannedObject {
  int site = 0;
  std::vector<PlannedValue> keys;
  std::vector<PlannedComponent> components;
  std::vector<PlannedObject> children;
  std::string_view defaultName;  // a template root without a name takes the template's
};

// The object keys a scene object may carry besides "components" and "children".
bool IsObjectKey(std::string_view key);

// Parses JSON data; throws SceneDataError naming `fileName` with the line,
// column and byte on any fault of the text (bad syntax, a number too large for
// a double, nesting deeper than 100 levels). No other exception leaves it.
nlohmann::json ParseJsonText(std::string_view text, const std::string& fileName);
// Reads and parses a JSON data file like ParseJsonText.
nlohmann::json ReadSceneData(const std::filesystem::path& path, const std::string& fileName);

// Turns scene and template data into PlannedObjects: expands template
// instances, applies their overrides and "set" patches on the data, so the
// tree is built once and every field read once.
//
// Patch order: "set" paths name objects as the template writes them (children
// added by a patch are not reachable from another "set" entry); deeper paths
// are applied first, the instance's own keys and set[""] last, so a patch that
// appends children never moves an object another patch targets; replacing
// "children" above an object that another entry patches is an error.
class ScenePatch {
 public:
  struct TemplateFile {
    std::string file;  // "templates/<Name>.json", for messages
    nlohmann::json document;
  };
  // Finds a parsed template; null when there is no such file. Throws
  // SceneDataError for a file that exists but cannot be read or parsed.
  using TemplateLookup = std::function<const TemplateFile*(std::string_view name)>;

  ScenePatch(const Registry& registry, TemplateLookup lookup);

  // The top-level objects of a scene document {"objects": [...]}.
  std::vector<PlannedObject> PlanScene(const nlohmann::json& document, const std::string& file);
  // One copy of a template; `overrides` is read like the keys of an instance.
  PlannedObject PlanTemplate(std::string_view name, const nlohmann::json& overrides,
                             const std::string& overridesFile);

  const DataSite& Site(int index) const { return sites_[static_cast<std::size_t>(index)]; }
  // The JSON location of `key` at a site: "objects[0].children[1].pos".
  std::string Location(int site, std::string_view key) const;

 private:
  struct PatchJob {
    std::vector<int> indices;  // child indices from the instance root
    const nlohmann::json* patch = nullptr;
    int site = 0;
    bool instanceKeys = false;
  };

  PlannedObject PlanObject(const nlohmann::json& data, int site);
  PlannedObject PlanInstance(std::string_view name, const nlohmann::json& data, int site);
  PlannedObject ExpandTemplate(std::string_view name, int site);
  std::vector<PlannedObject> PlanChildren(const nlohmann::json& list, int site,
                                          std::string_view key);
  std::vector<PlannedComponent> PlanComponents(const nlohmann::json& list, int site,
                                               std::string_view key);
  std::vector<int> ResolvePatchPath(const PlannedObject& root, const std::string& path,
                                    int site) const;
  void ApplyPatch(PlannedObject& target, const PatchJob& job);
  void PatchComponent(PlannedObject& target, std::string_view key, const nlohmann::json& value,
                      int site);
  int AddSite(const std::string* file, int parent, std::string_view key, int index = -1,
              bool quoted = false);
  void AppendLocation(int site, std::string& out) const;
  [[noreturn]] void Fail(int site, std::string_view key, const std::string& reason) const;

  const Registry& registry_;
  TemplateLookup lookup_;
  std::vector<DataSite> sites_;
  std::vector<std::string> expanding_;  // the chain of templates being expanded
};

}  // namespace fenomen
