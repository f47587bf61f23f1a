/*
 * Reads the table of looks, garments, parts and faces from JSON and turns an outfit into scene
 * patches for the rig. FromJson checks the whole table as it loads and throws a SceneDataError
 * that names the place of the first fault. Resolve turns a list of garments into one art and
 * colour per part; loading uses it as a check and Dress to get the skins. Dress then writes these,
 * the face and the pose prefix into the patch set.
 */
#include "wardrobe/LookTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "platform/core/FieldCodec.h"
#include "platform/core/Image.h"
#include "platform/core/ScenePatch.h"

namespace fenomen {

namespace {

// Joins two object paths; an empty side adds no slash, so a rig at the root works too.
std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "/" + b;
}

bool IsColour(const nlohmann::json& v) {
  Color parsed;
  return v.is_string() && ParseColor(v, parsed);
}

// An art name is a file name under the art folder, without ".svg".
bool IsArtName(const std::string& name) {
  // Dots and slashes fail as well, so a name cannot lead out of the art folder.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Faults in the table, each naming its place: "garments.tee.parts.Top".
class Reader {
 public:
  // Keeps a reference, so the file name must outlive the reader.
  explicit Reader(const std::string& file) : file_(file) {}

  // It never returns, so callers go on below a failed check without a return of their own.
  [[noreturn]] void Fail(const std::string& place, const std::string& reason) const {
    throw SceneDataError(file_, place, reason);
  }
  // The result refers into the document and is valid only as long as that is.
  const nlohmann::json& Field(const nlohmann::json& object, const std::string& place,
                              const char* key) const {
    const auto it = object.find(key);
    if (it == object.end()) Fail(Join(place, key), "missing field");
    return *it;
  }
  void Object(const nlohmann::json& v, const std::string& place, const char* what) const {
    if (!v.is_object()) {
      Fail(place,
           fmt::format("wrong value type: expected {} {{...}}, got {}", what, JsonTypeName(v)));
    }
  }
  // Refusing unknown keys catches misspellings: "color" in the garment tee fails at
  // "garments.tee.color" instead of being silently ignored.
  void Keys(const nlohmann::json& v, const std::string& place,
            std::initializer_list<std::string_view> allowed) const {
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
        Fail(Join(place, it.key()), "unknown field");
      }
    }
  }
  std::string Text(const nlohmann::json& v, const std::string& place) const {
    // An empty text fails just like a value of another type.
    if (!v.is_string() || v.get<std::string>().empty()) {
      Fail(place, fmt::format("wrong value type: expected a text, got {}", v.dump()));
    }
    return v.get<std::string>();
  }
  std::string Colour(const nlohmann::json& v, const std::string& place) const {
    if (!IsColour(v)) {
      Fail(place, fmt::format("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got {}", v.dump()));
    }
    return v.get<std::string>();
  }

 private:
  // Joins with dots for fault places; inside the class it hides the outer Join, which builds
  // object paths with slashes.
  static std::string Join(const std::string& place, std::string_view key) {
    return place.empty() ? std::string(key) : fmt::format("{}.{}", place, key);
  }
  const std::string& file_;
};

}  // namespace

// Accepts a look's name or a list of garments, and fills either `look` or `wear`. [["tee",
// "#ff0000"]] gives one Worn with garment "tee" and one colour. Only the form is checked here;
// whether the look or garment exists is left to Dress and Resolve. `suffix` ends each reported
// place, after any index.
Outfit ReadOutfit(const nlohmann::json& value, const std::string& file, const std::string& place,
                  const std::string& suffix) {
  const Reader r(file);
  Outfit outfit;
  if (value.is_string()) {
    outfit.look = r.Text(value, place + suffix);
    return outfit;
  }
  if (!value.is_array() || value.empty()) {
    r.Fail(place + suffix, fmt::format("expected a look's name or a list of garments "
                                       "[[\"garment\", \"#colour\", ...], ...], got {}",
                                       value.dump()));
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::string at = fmt::format("{}[{}]", place, i);
    const nlohmann::json& entry = value[i];
    if (!entry.is_array() || entry.empty()) {
      r.Fail(at + suffix,
             fmt::format("expected [\"garment\", \"#colour\", ...], got {}", entry.dump()));
    }
    Worn worn{r.Text(entry[0], fmt::format("{}[0]{}", at, suffix)), {}};
    // Entry 0 is the garment, so colours start at 1; there may be none, and the garment's own then
    // apply.
    for (std::size_t c = 1; c < entry.size(); ++c)
      worn.colors.push_back(r.Colour(entry[c], fmt::format("{}[{}]{}", at, c, suffix)));
    outfit.wear.push_back(std::move(worn));
  }
  return outfit;
}

LookTable LookTable::Load(const std::filesystem::path& assetsDir) {
  const std::string file(kFile);
  return FromJson(ReadSceneData(assetsDir / file, file), file);
}

// The sections are read in order of need: parts before inherit and garments, which name them,
// garments before looks, and looks before everyday.
LookTable LookTable::FromJson(const nlohmann::json& document, const std::string& fileName) {
  LookTable table;
  table.fileName_ = fileName;
  const Reader r(table.fileName_);
  r.Object(document, "", "a looks table");
  r.Keys(document, "", {"art", "everyday", "inherit", "parts", "faces", "garments", "looks"});

  table.art_ = r.Text(r.Field(document, "", "art"), "art");
  // Tries the folder with a made-up file name, x.svg, so the folder's form is checked by the same
  // rule as a sprite; a non-null result is a refusal.
  if (CheckImageSprite(fmt::format("svg:{}/x.svg", table.art_)) != nullptr) {
    r.Fail("art", fmt::format("\"{}\" is not a folder under assets", table.art_));
  }

  const nlohmann::json& parts = r.Field(document, "", "parts");
  r.Object(parts, "parts", "the rig's parts");
  // A part may stand for several objects in the rig; Dress gives all of them the same skin.
  for (auto it = parts.begin(); it != parts.end(); ++it) {
    const std::string place = "parts." + it.key();
    if (!it->is_array() || it->empty()) {
      r.Fail(place, "expected a list of object paths in the rig");
    }
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < it->size(); ++i)
      paths.push_back(r.Text((*it)[i], fmt::format("{}[{}]", place, i)));
    table.parts_.emplace_back(it.key(), std::move(paths));
  }
  // Looks in the parts read so far, so it is of use only after the loop above.
  const auto knownPart = [&table](const std::string& part) {
    return std::any_of(table.parts_.begin(), table.parts_.end(),
                       [&part](const auto& p) { return p.first == part; });
  };

  const nlohmann::json& faces = r.Field(document, "", "faces");
  r.Object(faces, "faces", "the faces");
  for (auto it = faces.begin(); it != faces.end(); ++it)
    table.faces_.emplace_back(it.key(), r.Text(*it, "faces." + it.key()));
  if (table.faces_.empty()) r.Fail("faces", "she needs a face");

  const nlohmann::json& inherit = r.Field(document, "", "inherit");
  if (!inherit.is_array()) r.Fail("inherit", "expected a list of part names");
  for (std::size_t i = 0; i < inherit.size(); ++i) {
    const std::string place = fmt::format("inherit[{}]", i);
    std::string part = r.Text(inherit[i], place);
    if (!knownPart(part)) r.Fail(place, fmt::format("no part \"{}\"", part));
    table.inherit_.push_back(std::move(part));
  }

  const nlohmann::json& garments = r.Field(document, "", "garments");
  r.Object(garments, "garments", "the garments");
  for (auto it = garments.begin(); it != garments.end(); ++it) {
    const std::string place = "garments." + it.key();
    r.Object(*it, place, "a garment");
    r.Keys(*it, place, {"colors", "parts"});
    Garment garment;
    if (const auto colors = it->find("colors"); colors != it->end()) {
      if (!colors->is_array()) r.Fail(place + ".colors", "expected a list of colours");
      for (std::size_t i = 0; i < colors->size(); ++i)
        garment.colors.push_back(r.Colour((*colors)[i], fmt::format("{}.colors[{}]", place, i)));
    }
    const nlohmann::json& wears = r.Field(*it, place, "parts");
    r.Object(wears, place + ".parts", "the parts it dresses");
    if (wears.empty()) r.Fail(place + ".parts", "a garment dresses at least one part");
    for (auto part = wears.begin(); part != wears.end(); ++part) {
      const std::string at = fmt::format("{}.parts.{}", place, part.key());
      if (!knownPart(part.key())) r.Fail(at, fmt::format("no part \"{}\"", part.key()));
      // Colour index 0 is the default: a part given as plain "art" takes the garment's first
      // colour.
      PartArt art{part.key(), {}, 0, {}};
      const nlohmann::json& v = *part;
      const bool pair = v.is_array() && v.size() == 2 && v[0].is_string();
      // Any other shape, such as a list of three, becomes an empty name and fails the test below,
      // so one message covers every wrong form.
      art.art = pair ? v[0].get<std::string>() : (v.is_string() ? v.get<std::string>() : "");
      if (!IsArtName(art.art)) {
        r.Fail(at, fmt::format("expected \"art\", [\"art\", colour index] or [\"art\", \"#colour\"]"
                               " (art in a-z, 0-9 and _), got {}",
                               v.dump()));
      }
      if (pair && v[1].is_number_integer()) {
        art.colorIndex = v[1].get<int>();
      } else if (pair) {
        // A second item that is not a whole number must be a colour, so 1.5 fails here.
        art.fixed = r.Colour(v[1], at + "[1]");
      }
      const bool usesColour = art.fixed.empty();
      // With two colours, indexes 0 and 1 pass and 2 fails. A garment without colours needs a
      // fixed colour on every part, since even the default index 0 is out of range. Resolve relies
      // on this check when it indexes the colours.
      if (usesColour &&
          (art.colorIndex < 0 || art.colorIndex >= static_cast<int>(garment.colors.size()))) {
        r.Fail(at, fmt::format("colour {} of a garment with {} colours", art.colorIndex,
                               garment.colors.size()));
      }
      garment.parts.push_back(std::move(art));
    }
    table.garments_.emplace(it.key(), std::move(garment));
  }

  const nlohmann::json& looks = r.Field(document, "", "looks");
  if (!looks.is_array() || looks.empty()) r.Fail("looks", "expected a list of looks");
  std::set<std::string> names;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    const std::string place = fmt::format("looks[{}]", i);
    const nlohmann::json& data = looks[i];
    r.Object(data, place, "a look");
    r.Keys(data, place, {"name", "prefix", "wear"});
    Look look;
    look.name = r.Text(r.Field(data, place, "name"), place + ".name");
    // `second` is false when the name was already in the set.
    if (!names.insert(look.name).second) {
      r.Fail(place + ".name", fmt::format("a second look \"{}\"", look.name));
    }
    if (data.contains("prefix")) look.prefix = r.Text(data["prefix"], place + ".prefix");
    const Outfit outfit = ReadOutfit(r.Field(data, place, "wear"), fileName, place + ".wear");
    // A look cannot be defined by another look's name, so resolving one never has to follow a
    // chain.
    if (!outfit.look.empty()) r.Fail(place + ".wear", "a look lists its garments");
    look.wear = outfit.wear;
    table.Resolve(look.wear, fileName, place + ".wear");  // checks the garments
    table.looks_.push_back(std::move(look));
  }

  table.everyday_ = r.Text(r.Field(document, "", "everyday"), "everyday");
  // Everyday() depends on this check.
  if (table.Find(table.everyday_) == nullptr) {
    r.Fail("everyday", fmt::format("no look \"{}\"", table.everyday_));
  }
  return table;
}

// Null when no look has that name; otherwise the pointer leads into the table and lasts no longer
// than it does.
const LookTable::Look* LookTable::Find(std::string_view name) const {
  const auto it = std::find_if(looks_.begin(), looks_.end(),
                               [name](const Look& look) { return look.name == name; });
  return it != looks_.end() ? &*it : nullptr;
}

const LookTable::Look& LookTable::Everyday() const {
  // Dereferenced without a test, because FromJson refuses a table whose everyday look is not in
  // the list.
  return *Find(everyday_);
}

bool LookTable::HasFace(std::string_view face) const {
  return std::any_of(faces_.begin(), faces_.end(),
                     [face](const auto& f) { return f.first == face; });
}

std::vector<std::string> LookTable::FaceNames() const {
  std::vector<std::string> names;
  for (const auto& [name, path] : faces_)
    names.push_back(name);
  return names;
}

std::vector<std::string> LookTable::ArtFiles() const {
  // The set lists a file once even if several garments share it, and returns the names sorted.
  // Garments that no look wears are included.
  std::set<std::string> files;
  for (const auto& [name, garment] : garments_) {
    for (const PartArt& part : garment.parts)
      files.insert(fmt::format("{}/{}.svg", art_, part.art));
  }
  return {files.begin(), files.end()};
}

// Gives each dressed part its art and final colour; parts that no garment covers are absent from
// the result. `file` and `place` say where the list came from, so a fault points at the outfit
// rather than at this table.
LookTable::Skins LookTable::Resolve(const Wear& wear, const std::string& file,
                                    const std::string& place) const {
  Skins skins;
  std::map<std::string, std::string, std::less<>> dressedBy;
  for (std::size_t i = 0; i < wear.size(); ++i) {
    const Worn& worn = wear[i];
    const std::string at = fmt::format("{}[{}]", place, i);
    const auto it = garments_.find(worn.garment);
    if (it == garments_.end()) {
      throw SceneDataError(file, at,
                           fmt::format("no garment \"{}\" in {}", worn.garment, fileName_));
    }
    const Garment& garment = it->second;
    // Must come before the copy below, which would otherwise write past the end of `colors`.
    if (worn.colors.size() > garment.colors.size()) {
      throw SceneDataError(file, at,
                           fmt::format("\"{}\" takes {} colours, got {}", worn.garment,
                                       garment.colors.size(), worn.colors.size()));
    }
    std::vector<std::string> colors = garment.colors;
    // Given colours replace the garment's own from the front: own colours [a, b] worn with [c]
    // give [c, b].
    std::copy(worn.colors.begin(), worn.colors.end(), colors.begin());
    for (const PartArt& part : garment.parts) {
      // emplace keeps an existing entry, so on a clash `other` still names the garment that came
      // first. The same garment listed twice clashes with itself.
      const auto [other, fresh] = dressedBy.emplace(part.part, worn.garment);
      if (!fresh) {
        throw SceneDataError(file, at,
                             fmt::format("\"{}\" and \"{}\" both dress the part {}", other->second,
                                         worn.garment, part.part));
      }
      // A fixed colour wins over the index, so the outfit's colours cannot change it.
      skins[part.part] = {part.art, part.fixed.empty()
                                        ? colors[static_cast<std::size_t>(part.colorIndex)]
                                        : part.fixed};
    }
  }
  return skins;
}

// Writes the outfit as patches under `rigPath`. All checks of look, garments and face come before
// the first write, so an outfit they refuse leaves `set` as it was.
void LookTable::Dress(nlohmann::json& set, const std::string& rigPath, const Outfit& outfit,
                      const std::string& face, const std::string& file,
                      const std::string& place) const {
  const Look* named = nullptr;
  if (!outfit.look.empty()) {
    named = Find(outfit.look);
    if (named == nullptr) {
      throw SceneDataError(file, place,
                           fmt::format("no look \"{}\" in {}", outfit.look, fileName_));
    }
  }
  Skins skins = Resolve(named != nullptr ? named->wear : outfit.wear, file, place);
  // Only a bare list of garments inherits; a named look shows just what it lists.
  if (named == nullptr) {
    // Her hair stays her own unless the outfit says otherwise.
    const Skins everyday = Resolve(Everyday().wear, fileName_, everyday_);
    for (const std::string& part : inherit_) {
      const auto it = everyday.find(part);
      // try_emplace adds the everyday skin only if the outfit left the part undressed.
      if (it != everyday.end()) skins.try_emplace(part, it->second);
    }
  }
  if (!HasFace(face)) {
    std::string known;
    for (const auto& [name, path] : faces_)
      known += fmt::format("{}\"{}\"", known.empty() ? "" : ", ", name);
    throw SceneDataError(file, place, fmt::format("no face \"{}\" (faces: {})", face, known));
  }

  for (const auto& [part, paths] : parts_) {
    const auto skin = skins.find(part);
    for (const std::string& path : paths) {
      // Creates the object's patch or adds to one already there, keeping its other fields.
      nlohmann::json& patch = set[Join(rigPath, path)];
      // Written for undressed parts too, so that clothes the rig shows by default are hidden.
      // Those parts get no sprite or colour.
      patch["active"] = skin != skins.end();
      if (skin == skins.end()) continue;
      patch["Image"]["sprite"] = fmt::format("svg:{}/{}.svg", art_, skin->second.art);
      patch["Image"]["color"] = skin->second.color;
    }
  }
  // Every face is written, the chosen one on and the rest off, so two never show together.
  for (const auto& [name, path] : faces_)
    set[Join(rigPath, path)]["active"] = name == face;
  // Also written when empty, so a prefix already in the patch does not stay; Heroine then keeps
  // the plain "Pose" names.
  set[rigPath]["Heroine"]["posePrefix"] = named != nullptr ? named->prefix : std::string();
}

}  // namespace fenomen
