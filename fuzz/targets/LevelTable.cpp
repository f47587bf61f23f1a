/*
 * Parses one fuzz input as JSON and reads it as the level table; a SceneDataError is an expected
 * refusal, not a finding.
 */
#include "level/LevelContent.h"
#include "platform/core/ScenePatch.h"
#include "targets/FuzzEngine.h"
#include "targets/FuzzTargets.h"

namespace fenomen::fuzz {

int LevelTable(const std::uint8_t* data, std::size_t size) {
  try {
    const std::string file(LevelContent::kFile);
    LevelContent::FromJson(ParseJsonText(AsText(data, size), file), file);
  } catch (const SceneDataError&) {
  }
  return 0;
}

}  // namespace fenomen::fuzz
