#pragma once

#include <filesystem>

namespace fenomen {

class Log;
class StringTables;

// The English the content tables keep, under structural ids: the level
// table's situations, choices and winning trends ("level.12.situation",
// "level.12.left", "level.12.right", "level.12.trend", a live stream's
// "level.12.second.situation" ...), the house's room signs, lock titles and
// prop names ("house.room.GymRoom", "house.lock.garageLock",
// "house.prop.LivingRoom_Bookshelf"), the collection's item names and pills
// ("collection.item.Jacket", "collection.pill.Jacket"), the milestones'
// rewards ("milestone.reward.2") and the wardrobe's costume names
// ("wardrobe.costume.Bunny"). The writers keep each row's words with the
// rest of the row; translators get them from `fenomen strings`. A table
// that fails to read is logged and adds nothing.
void AddContentStrings(StringTables& strings, const std::filesystem::path& assetsDir, Log& log);

}  // namespace fenomen
