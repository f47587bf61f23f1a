/*
 * Turns JSON text into parsed documents, and those into a plan: a tree of planned objects with
 * templates expanded and patches applied. Planning recurses through children; an object that names
 * a template is planned from the template's document, then changed by the instance's own keys and
 * its "set" entries. Two pieces of state are shared along the way: the table of sites, which lets
 * an error spell out its file and JSON location, and the stack of templates being expanded, which
 * catches cycles. The plan points into the JSON documents, and the sites point to the file name
 * strings, so both must outlive their use.
 */
#include "platform/core/ScenePatch.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/FieldCodec.h"
#include "platform/core/Registry.h"

namespace fenomen {

namespace {

// Decides how a patch key is read: one listed here replaces a value on the object, while others,
// apart from the "children" and "components" forms, are taken as component types. A new object key
// has to be added here, or patches using it fail as an unknown field.
constexpr std::string_view kObjectKeys[] = {"name", "tag",  "active",     "pos",  "scale",
                                            "rot",  "size", "persistent", "layer"};

std::string WrongType(std::string_view expected, const nlohmann::json& got) {
  return fmt::format("wrong value type: expected {}, got {}", expected, JsonTypeName(got));
}

// "12" -> 12; false for anything else.
bool ParseIndex(std::string_view text, int& out) {
  // from_chars stops quietly at the first non-digit and accepts a minus sign, so "2x" is caught by
  // p == end and "-1" by out >= 0. A number too large for int comes back as an error code. `out`
  // may have been written even when the result is false.
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && out >= 0;
}

// The name that patch paths and messages see before the object is built. A "name" that isn't text
// is passed over here in favour of the default; the key stays in the plan to be checked at build
// time. The view points into the JSON or the planned object, so it must not outlive them.
std::string_view PlannedName(const PlannedObject& object) {
  for (const auto& key : object.keys) {
    if (key.key == "name" && key.value->is_string()) {
      return key.value->get_ref<const std::string&>();
    }
  }
  return object.defaultName;
}

// Replaces the value of `value.key` or appends it, so each key is read once.
void SetValue(std::vector<PlannedValue>& values, const PlannedValue& value) {
  for (auto& existing : values) {
    if (existing.key == value.key) {
      // The whole entry is overwritten, site included, so a later error about this value names the
      // patch that set it and not the template it replaced.
      existing = value;
      return;
    }
  }
  values.push_back(value);
}

}  // namespace

bool IsObjectKey(std::string_view key) {
  return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

namespace {

// Deeper data is a mistake, and the code that walks it (patches, copies,
// messages) recurses: a deep enough file would run out of stack.
constexpr std::size_t kMaxNesting = 100;

// "line L, column C (byte B)" for a byte count of the parser.
std::string LinePlace(std::string_view text, std::size_t byte) {
  const std::size_t end = std::min(byte, text.size());
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i + 1 < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return fmt::format("line {}, column {} (byte {})", line, column, byte);
}

// The byte where the brackets nest deeper than kMaxNesting, or 0.
std::size_t TooDeepAt(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string and brackets later in it
        // are not counted.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Level 100 is still accepted; the 101st open bracket is reported. The position is 1-based,
      // which leaves 0 free to mean "not too deep".
      if (++depth > kMaxNesting) return i + 1;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return 0;
}

// Replays a failed parse to learn where it stopped: a number too large for a
// double ("1e400") fails without a position of its own.
class ErrorLocator final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::size_t byte = 0;
  std::string message;

  // The value and structure events discard their data and return true only to keep the parser
  // going until it reaches the error.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::json::exception& error) override {
    byte = position;
    message = error.what();
    return false;
  }
};

// The parser's message without its id and its own idea of the place.
std::string CleanReason(std::string reason) {
  if (const auto cut = reason.find("] "); cut != std::string::npos) reason.erase(0, cut + 2);
  if (reason.rfind("parse error at ", 0) == 0) {
    if (const auto cut = reason.find(": "); cut != std::string::npos) reason.erase(0, cut + 2);
  }
  return reason;
}

}  // namespace

nlohmann::json ParseJsonText(std::string_view text, const std::string& fileName) {
  // Runs on the raw text before parsing, so a document that nests too deeply is never built.
  if (const std::size_t deep = TooDeepAt(text); deep > 0) {
    throw SceneDataError(fileName, LinePlace(text, deep),
                         fmt::format("bad JSON: nested deeper than {} levels", kMaxNesting));
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    ErrorLocator where;
    // Reports through the handler instead of throwing, so the same text can be parsed again inside
    // the catch block.
    nlohmann::json::sax_parse(text, &where);
    if (where.message.empty()) throw SceneDataError(fileName, "(file)", CleanReason(e.what()));
    throw SceneDataError(fileName, LinePlace(text, where.byte),
                         "bad JSON: " + CleanReason(where.message));
  }
}

nlohmann::json ReadSceneData(const std::filesystem::path& path, const std::string& fileName) {
  // Binary mode keeps line endings as stored, so the byte positions in parse errors match the
  // file. An empty file is passed on as empty text and fails in the parser.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneDataError(fileName, "(file)", "cannot read " + path.string());
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) throw SceneDataError(fileName, "(file)", "cannot read " + path.string());
  return ParseJsonText(buffer.str(), fileName);
}

ScenePatch::ScenePatch(const Registry& registry, TemplateLookup lookup)
    : registry_(registry), lookup_(std::move(lookup)) {
  sites_.reserve(256);
}

// Callers keep the returned index and not a reference, since the vector may move its elements as
// it grows. A parent of -1 starts a fresh location, which is why places inside a template read
// from that template's root and not from the instance using it.
int ScenePatch::AddSite(const std::string* file, int parent, std::string_view key, int index,
                        bool quoted) {
  sites_.push_back({file, parent, key, index, quoted});
  return static_cast<int>(sites_.size()) - 1;
}

void ScenePatch::AppendLocation(int site, std::string& out) const {
  const DataSite& s = Site(site);
  // Parents are written first, so the text grows from the root: "objects[0]", then
  // "objects[0].children[2]". Quoted keys are patch paths and follow without a dot, as in
  // set["Girl/Idle"]. They are tested before the empty-key case because "" is a valid patch path
  // and must still appear.
  if (s.parent >= 0) AppendLocation(s.parent, out);
  if (s.quoted) {
    out += fmt::format("[{}]", JsonSnippet(nlohmann::json(std::string(s.key))));
  } else if (!s.key.empty()) {
    if (!out.empty()) out += '.';
    out += s.key;
  }
  if (s.index >= 0) out += fmt::format("[{}]", s.index);
}

std::string ScenePatch::Location(int site, std::string_view key) const {
  std::string out;
  AppendLocation(site, out);
  if (!key.empty()) {
    if (!out.empty()) out += '.';
    out += key;
  }
  return out.empty() ? "(root)" : out;
}

// Always throws. Callers rely on that and go on to use the value they have just checked without
// returning first.
void ScenePatch::Fail(int site, std::string_view key, const std::string& reason) const {
  throw SceneDataError(*Site(site).file, Location(site, key), reason);
}

std::vector<PlannedObject> ScenePatch::PlanScene(const nlohmann::json& document,
                                                 const std::string& file) {
  // Has an empty key and no index, so it adds no text itself: the first object's place reads
  // "objects[0]".
  const int top = AddSite(&file, -1, {});
  if (!document.is_object()) {
    throw SceneDataError(file, "(top)", WrongType("an object {\"objects\": [...]}", document));
  }
  const nlohmann::json* objects = nullptr;
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it.key() != "objects") {
      throw SceneDataError(file, "(top)", fmt::format("unknown field \"{}\"", it.key()));
    }
    objects = &it.value();
  }
  if (objects == nullptr) throw SceneDataError(file, "(top)", "missing field \"objects\"");
  return PlanChildren(*objects, top, "objects");
}

PlannedObject ScenePatch::PlanTemplate(std::string_view name, const nlohmann::json& overrides,
                                       const std::string& overridesFile) {
  const int site = AddSite(&overridesFile, -1, {});
  if (!overrides.is_null() && !overrides.is_object()) {
    Fail(site, {}, WrongType("an object", overrides));
  }
  // A named constant, so that both branches of the conditional below are lvalues and `overrides`
  // is passed by reference. With a temporary here the overrides would be copied, and the plan
  // would be left pointing into a copy that is gone after the call.
  static const nlohmann::json kNone = nlohmann::json::object();
  return PlanInstance(name, overrides.is_null() ? kNone : overrides, site);
}

PlannedObject ScenePatch::PlanObject(const nlohmann::json& data, int site) {
  if (!data.is_object()) Fail(site, {}, WrongType("an object", data));
  // With a "template" key the whole object becomes a patch on that template's root, so its
  // "children" replace the template's children instead of being planned as the object's own.
  if (const auto t = data.find("template"); t != data.end()) {
    if (!t->is_string()) Fail(site, "template", WrongType("text", *t));
    return PlanInstance(t->get_ref<const std::string&>(), data, site);
  }
  PlannedObject object;
  object.site = site;
  object.keys.reserve(data.size());
  for (auto it = data.begin(); it != data.end(); ++it) {
    const std::string& key = it.key();
    if (key == "children") {
      object.children = PlanChildren(it.value(), site, "children");
    } else if (key == "components") {
      object.components = PlanComponents(it.value(), site, "components");
    } else {
      // Checked when built, where the error can name the object's path.
      object.keys.push_back({key, &it.value(), site});
    }
  }
  return object;
}

std::vector<PlannedObject> ScenePatch::PlanChildren(const nlohmann::json& list, int site,
                                                    std::string_view key) {
  if (!list.is_array()) Fail(site, key, WrongType("a list", list));
  // Fetched once before the loop, as a plain pointer: AddSite may move the sites while the list is
  // being planned, but the file string stays where it is.
  const std::string* file = Site(site).file;
  std::vector<PlannedObject> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    out.push_back(PlanObject(list[i], AddSite(file, site, key, static_cast<int>(i))));
  }
  return out;
}

std::vector<PlannedComponent> ScenePatch::PlanComponents(const nlohmann::json& list, int site,
                                                         std::string_view key) {
  if (!list.is_array()) Fail(site, key, WrongType("a list", list));
  const std::string* file = Site(site).file;
  std::vector<PlannedComponent> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& data = list[i];
    const int here = AddSite(file, site, key, static_cast<int>(i));
    if (!data.is_object()) Fail(here, {}, WrongType("an object {\"type\": ...}", data));
    const auto type = data.find("type");
    if (type == data.end()) Fail(here, {}, "missing field \"type\"");
    if (!type->is_string()) Fail(here, "type", WrongType("text", *type));
    PlannedComponent component;
    component.type = type->get_ref<const std::string&>();
    component.site = here;
    // "type" is known to be present by now, so the subtraction cannot go below zero. It is left
    // out of the fields because it selects the component instead of setting a value on it.
    component.fields.reserve(data.size() - 1);
    for (auto it = data.begin(); it != data.end(); ++it) {
      if (it.key() != "type") component.fields.push_back({it.key(), &it.value(), here});
    }
    out.push_back(std::move(component));
  }
  return out;
}

PlannedObject ScenePatch::ExpandTemplate(std::string_view name, int site) {
  // `expanding_` holds the templates now being planned, outermost first. If A uses B and B uses A,
  // the stack is A, B when A comes up again, and the message reads "A -> B -> A". Using one
  // template several times side by side is fine, since each name is popped once its tree is
  // planned.
  if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
    std::string chain;
    for (const auto& t : expanding_)
      chain += t + " -> ";
    Fail(site, "template", fmt::format("template cycle: {}{}", chain, name));
  }
  // Rejects names that would reach outside the templates folder or into subfolders before the
  // lookup sees them. The empty test comes first because front() needs at least one character.
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.front() == '.') {
    Fail(site, "template", fmt::format("bad template name \"{}\"", name));
  }
  // The result must stay valid through later lookups: nested templates are looked up while this
  // document is still being walked, and the finished plan keeps pointers into it.
  const TemplateFile* source = lookup_(name);
  if (source == nullptr) {
    Fail(site, "template",
         fmt::format("missing template \"{}\" (no templates/{}.json)", name, name));
  }
  expanding_.emplace_back(name);
  PlannedObject root = PlanObject(source->document, AddSite(&source->file, -1, {}));
  expanding_.pop_back();
  // Set after planning, so the outer name wins when a template's root is itself an instance: if
  // A's root is {"template": "B"} and neither gives a name, the object is called A.
  root.defaultName = name;
  return root;
}

PlannedObject ScenePatch::PlanInstance(std::string_view name, const nlohmann::json& data,
                                       int site) {
  PlannedObject root = ExpandTemplate(name, site);

  // The instance's own keys are a patch on the root; "set" patches reach inside.
  std::vector<PatchJob> jobs;
  jobs.push_back({{}, &data, site, true});
  if (const auto set = data.find("set"); set != data.end()) {
    if (!set->is_object()) Fail(site, "set", WrongType("an object {\"path\": patch}", *set));
    const int setSite = AddSite(Site(site).file, site, "set");
    for (auto it = set->begin(); it != set->end(); ++it) {
      const int here = AddSite(Site(site).file, setSite, it.key(), -1, true);
      // Every path is resolved before any patch is applied, so a patch that renames or adds
      // objects cannot change what another entry's path means.
      std::vector<int> indices = ResolvePatchPath(root, it.key(), here);
      jobs.push_back({std::move(indices), &it.value(), here, false});
    }
  }
  // Deepest targets first, so child indices are used before a patch higher up can alter the lists
  // they run through. The sort must be stable: the instance's own keys were queued first and
  // set[""] has the same depth, so set[""] is applied later and wins where both give a key.
  std::stable_sort(jobs.begin(), jobs.end(), [](const PatchJob& a, const PatchJob& b) {
    return a.indices.size() > b.indices.size();
  });
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    const PatchJob& job = jobs[j];
    if (job.patch->is_object() && job.patch->contains("children")) {
      // Replacing children would silently drop a patch already applied below.
      for (std::size_t k = 0; k < j; ++k) {
        // True when the earlier job's target lies below this one: {0, 2} starts with {0} and is
        // longer. Checking only earlier jobs is enough, because the sort has put all deeper ones
        // in front.
        if (jobs[k].indices.size() > job.indices.size() &&
            std::equal(job.indices.begin(), job.indices.end(), jobs[k].indices.begin())) {
          Fail(job.site, "children",
               fmt::format("\"children\" replaces an object that {} patches",
                           Location(jobs[k].site, {})));
        }
      }
    }
    // Walked again from the root for each job, because appending or replacing children can move
    // the objects an earlier pointer referred to.
    PlannedObject* target = &root;
    for (int i : job.indices)
      target = &target->children[static_cast<std::size_t>(i)];
    ApplyPatch(*target, job);
  }
  return root;
}

// Turns a path into child indices from the root: "Girl/#2" becomes the position of Girl, then 2,
// and "" gives an empty list, meaning the root itself. Where siblings share a name the first one
// is taken; "#n" reaches the others.
std::vector<int> ScenePatch::ResolvePatchPath(const PlannedObject& root, const std::string& path,
                                              int site) const {
  std::vector<int> indices;
  const PlannedObject* at = &root;
  std::string_view rest = path;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view step = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    // Leading, trailing and doubled slashes are ignored, so "Girl//Idle" equals "Girl/Idle".
    if (step.empty()) continue;
    int index = -1;
    if (step.front() == '#') {
      if (!ParseIndex(step.substr(1), index) || index >= static_cast<int>(at->children.size())) {
        Fail(site, {},
             fmt::format("bad child index {} at \"{}\" ({} {})", step.substr(1), path,
                         at->children.size(), at->children.size() == 1 ? "child" : "children"));
      }
    } else {
      for (std::size_t i = 0; i < at->children.size(); ++i) {
        if (PlannedName(at->children[i]) == step) {
          index = static_cast<int>(i);
          break;
        }
      }
      if (index < 0) Fail(site, {}, fmt::format("dangling reference: no object at \"{}\"", path));
    }
    indices.push_back(index);
    at = &at->children[static_cast<std::size_t>(index)];
  }
  return indices;
}

void ScenePatch::ApplyPatch(PlannedObject& target, const PatchJob& job) {
  const nlohmann::json& patch = *job.patch;
  if (!patch.is_object()) Fail(job.site, {}, WrongType("an object", patch));
  // nlohmann::json iterates its keys in sorted order, so "children" comes before "children+" and
  // "components" before "components+": a patch holding both replaces the list, then appends to it.
  // Capitalised type names sort earlier still, so "Image" addresses the components the target had
  // before this patch changed the list.
  for (auto it = patch.begin(); it != patch.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& value = it.value();
    // These two keys steer the expansion and are skipped only for the instance's own object.
    // Inside a "set" entry they fall through to PatchComponent, so such an entry cannot swap the
    // template of its target.
    if (job.instanceKeys && (key == "template" || key == "set")) continue;
    if (key == "children") {
      target.children = PlanChildren(value, job.site, key);
    } else if (key == "children+") {
      auto added = PlanChildren(value, job.site, key);
      for (auto& child : added)
        target.children.push_back(std::move(child));
    } else if (key == "components") {
      target.components = PlanComponents(value, job.site, key);
    } else if (key == "components+") {
      auto added = PlanComponents(value, job.site, key);
      for (auto& component : added)
        target.components.push_back(std::move(component));
    } else if (IsObjectKey(key)) {
      SetValue(target.keys, {key, &value, job.site});
    } else {
      PatchComponent(target, key, value, job.site);
    }
  }
}

void ScenePatch::PatchComponent(PlannedObject& target, std::string_view key,
                                const nlohmann::json& value, int site) {
  const int here = AddSite(Site(site).file, site, key);
  // "Image" is the first Image component, "Image#1" the second.
  std::string_view type = key;
  int nth = 0;
  if (const auto hash = key.find('#'); hash != std::string_view::npos) {
    type = key.substr(0, hash);
    if (!ParseIndex(key.substr(hash + 1), nth)) {
      Fail(here, {}, fmt::format("bad component index in \"{}\"", key));
    }
  }
  // Checked before searching the target, so a misspelt key is reported as unknown and not as a
  // component missing from this object.
  if (registry_.Find(type) == nullptr) {
    Fail(here, {},
         fmt::format("unknown field \"{}\" (neither an object key nor a component type)", key));
  }
  PlannedComponent* component = nullptr;
  int seen = 0;
  for (auto& c : target.components) {
    // `seen` advances only when the type matches, because && skips the right side otherwise. For
    // "Image#1" on Image, Text, Image, the first Image raises it to 1, Text leaves it alone, and
    // the third entry matches. "Image#0" means the same as "Image".
    if (c.type == type && seen++ == nth) {
      component = &c;
      break;
    }
  }
  if (component == nullptr) {
    Fail(
        here, {},
        fmt::format("dangling reference: no component \"{}\" on \"{}\"", key, PlannedName(target)));
  }
  if (!value.is_object()) Fail(here, {}, WrongType("an object {\"field\": value}", value));
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (it.key() == "type") Fail(here, "type", "a patch cannot change a component's type");
    // Fields the patch doesn't mention keep their planned values and their own sites, so one
    // component can mix values whose errors point to different files.
    SetValue(component->fields, {it.key(), &it.value(), here});
  }
}

}  // namespace fenomen
