#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fenomen {

// One garment worn, with the colours that replace its own, in order:
// ["sundress", "#ffd84d"].
struct Worn {
  std::string garment;
  std::vector<std::string> colors;
};
using Wear = std::vector<Worn>;

// What she wears as content data writes it: the name of a look of the
// looks table ("Pumpkin"), or a list of garments
// ([["sundress", "#ffd84d"], ["sandals"]]).
struct Outfit {
  std::string look;
  Wear wear;
};

// Reads an outfit; throws SceneDataError naming `file` and `place` (then
// `suffix`, as in "levels[4].outfit[1] (level 5)") when it is neither a name
// nor a list of garments with "#rrggbb" colours.
Outfit ReadOutfit(const nlohmann::json& value, const std::string& file, const std::string& place,
                  const std::string& suffix = {});

// The heroine's looks, assets/content/looks.json. Her rig (the template
// Heroine) has an object for each place a skin goes; the table names those
// objects by part ("Sleeve" is both sleeves), says which art each garment
// puts on which parts and in which colours, and lists her looks: the two
// everyday ones and the costumes.
//   {"art": "art/heroine", "everyday": "DefaultWoman", "inherit": ["HairBack", "HairFront"],
//    "parts": {"Top": ["Body/Torso/Top"], "Sleeve": ["Body/Torso/ArmL/Sleeve", ...], ...},
//    "faces": {"neutral": "Body/Torso/Head/Faces/Neutral", ...},
//    "garments": {"tee_heart": {"colors": ["#ffffff", "#ff5fa2"],
//                               "parts": {"Top": "top_tee", "TopTrim": ["trim_heart", 1],
//                                         "Sleeve": ["sleeve_short", "#ffffff"]}}, ...},
//    "looks": [{"name": "Bunny", "prefix": "WomanBunny", "wear": [["bunny_ears"], ...]}, ...]}
// A part's art ("top_tee" is art/heroine/top_tee.svg) is drawn in the
// garment's first colour, in its colour of that index, or in a fixed colour
// ("#ffffff" keeps the art's own colours). Everything is checked when the
// table is read, so a fault names the file, the place and the reason.
class LookTable {
 public:
  static constexpr std::string_view kFile = "content/looks.json";

  struct Look {
    std::string name;
    std::string prefix;  // her pose states are prefix + n; "" keeps "Pose" + n
    Wear wear;
  };

  static LookTable Load(const std::filesystem::path& assetsDir);
  static LookTable FromJson(const nlohmann::json& document, const std::string& fileName);

  // Null when there is no look of that name.
  const Look* Find(std::string_view name) const;
  const std::vector<Look>& Looks() const { return looks_; }
  // The look she wears from day to day.
  const Look& Everyday() const;
  bool HasFace(std::string_view face) const;
  std::vector<std::string> FaceNames() const;
  // Every art file a garment draws, as a path under assets/.
  std::vector<std::string> ArtFiles() const;

  // Adds to `set` the patches that dress the rig at `rigPath` (a path inside
  // the patched instance; "" is the instance itself) in `outfit`, with
  // `face` showing: each part shows its garment's art in its colour or is
  // hidden. A list of garments takes the "inherit" parts it leaves bare
  // from the everyday look (her hair); a named look is complete and names
  // her poses after itself. Throws SceneDataError naming `file` and `place`
  // for an unknown look, garment or face, too many colours, or two garments
  // on one part.
  void Dress(nlohmann::json& set, const std::string& rigPath, const Outfit& outfit,
             const std::string& face, const std::string& file, const std::string& place) const;

 private:
  struct PartArt {
    std::string part;
    std::string art;
    int colorIndex = 0;
    std::string fixed;  // a fixed colour, or "" for the garment's colour
  };
  struct Garment {
    std::vector<std::string> colors;
    std::vector<PartArt> parts;
  };
  struct Skin {
    std::string art;
    std::string color;
  };
  using Skins = std::map<std::string, Skin, std::less<>>;

  Skins Resolve(const Wear& wear, const std::string& file, const std::string& place) const;

  std::string fileName_;
  std::string art_;
  std::string everyday_;
  std::vector<std::string> inherit_;
  std::vector<std::pair<std::string, std::vector<std::string>>> parts_;
  std::vector<std::pair<std::string, std::string>> faces_;
  std::map<std::string, Garment, std::less<>> garments_;
  std::vector<Look> looks_;
};

}  // namespace fenomen
