/*
 * Reads the follower thresholds from JSON and refuses the whole list unless the rows are numbered
 * in order and their thresholds keep rising. Load finds the file and hands the parsed document to
 * FromJson, which does the checking. LoadOrLog wraps both for callers that must keep running, and
 * turns a SceneDataError into a log entry and a fallback table.
 */
#include "progression/MilestoneTable.h"

#include <fmt/format.h>

#include <limits>

#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/ScenePatch.h"

namespace fenomen {

MilestoneTable MilestoneTable::Load(const std::filesystem::path& assetsDir) {
  const std::string file(kFile);
  return FromJson(ReadSceneData(assetsDir / file, file), file);
}

MilestoneTable MilestoneTable::FromJson(const nlohmann::json& document,
                                        const std::string& fileName) {
  const auto rows = document.is_object() ? document.find("rows") : document.end();
  if (!document.is_object() || rows == document.end() || !rows->is_array()) {
    throw SceneDataError(fileName, "rows", "expected a list of the milestones");
  }
  if (rows->size() != progression::kMilestones) {
    throw SceneDataError(
        fileName, "rows",
        fmt::format("expected {} milestones, got {}", progression::kMilestones, rows->size()));
  }
  MilestoneTable table;
  // Starting from 0 forces the first threshold to be at least 1, and carrying each value forward
  // forces a strict rise: after 15000, a second 15000 is refused.
  std::int32_t before = 0;
  for (std::size_t i = 0; i < rows->size(); ++i) {
    const nlohmann::json& row = (*rows)[i];
    const std::string place = fmt::format("rows[{}]", i);
    if (!row.is_object()) throw SceneDataError(fileName, place, "expected an object");
    const auto n = row.find("n");
    // Compared as 64 bits, so an oversized number is not cut down to one that happens to match.
    if (n == row.end() || !n->is_number_integer() || n->get<std::int64_t>() != int(i) + 1) {
      throw SceneDataError(fileName, place + ".n", fmt::format("expected {}", i + 1));
    }
    const auto threshold = row.find("threshold");
    std::int32_t value = 0;
    if (threshold == row.end() || !JsonToInt32(*threshold, value) || value <= before) {
      throw SceneDataError(fileName, place + ".threshold",
                           fmt::format("expected a whole number of followers above {}", before));
    }
    table.thresholds_[i] = value;
    before = value;
  }
  return table;
}

MilestoneTable MilestoneTable::LoadOrLog(const std::filesystem::path& assetsDir, Log& log) {
  try {
    return Load(assetsDir);
  } catch (const SceneDataError& e) {
    log.Error("milestones: {}; no milestone can be reached", e.what());
  }
  MilestoneTable never;
  // The zeros of a new table would count as reached by any follower count from 0 up, so they must
  // be overwritten.
  never.thresholds_.fill(std::numeric_limits<std::int32_t>::max());
  return never;
}

}  // namespace fenomen
