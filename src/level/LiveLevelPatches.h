#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "level/LevelContent.h"

namespace fenomen {

// What makes a level scene a live stream, for a row with "live": the
// level's choice buttons and situation card give way to the stream (the
// "LiveStream" template, added as a top-level object) and the backdrop
// becomes the phone the stream is watched on. `canvasSet` is the set
// patches of the scene's LevelCanvas instance.
// Patches the Text at `path` to show the level table's text `id`
// ("level.12.left"), its English there until the object wakes.
void PatchLevelText(nlohmann::json& set, const std::string& path, const std::string& id,
                    const std::string& english);

void PatchLiveLevel(const LevelContent::Row& row, nlohmann::json& canvasSet,
                    nlohmann::json& document);

}  // namespace fenomen
