#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "progression/ProgressionRules.h"

namespace fenomen {

class Log;

// The fourteen follower milestones, assets/content/milestones.json: the
// follower count each is reached at, in order. The milestone panel and the
// level screen's marker both read their thresholds from here, so the two
// always agree; the panel's rows are built from the same rows ("repeat").
//   {"rows": [{"n": 1, "threshold": 15000, ...}, ...]}
class MilestoneTable {
 public:
  static constexpr std::string_view kFile = "content/milestones.json";

  // Throws SceneDataError naming the file, the place and the reason: not
  // fourteen rows, a row out of order, a threshold that is not a positive
  // whole number above the one before.
  static MilestoneTable Load(const std::filesystem::path& assetsDir);
  static MilestoneTable FromJson(const nlohmann::json& document, const std::string& fileName);
  // The table, or one no follower count reaches when it cannot be read (the
  // log says why).
  static MilestoneTable LoadOrLog(const std::filesystem::path& assetsDir, Log& log);

  // Milestone n's threshold, n from 1 to 14.
  std::int32_t Threshold(int n) const { return thresholds_.at(static_cast<std::size_t>(n) - 1); }
  const std::array<std::int32_t, progression::kMilestones>& Thresholds() const {
    return thresholds_;
  }

 private:
  std::array<std::int32_t, progression::kMilestones> thresholds_{};
};

}  // namespace fenomen
