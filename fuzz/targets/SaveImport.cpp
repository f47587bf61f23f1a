#include <cmath>
#include <variant>

#include "app/SaveTool.h"
#include "targets/FuzzEngine.h"
#include "targets/FuzzTargets.h"

namespace fenomen::fuzz {

int SaveImport(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto values = SaveTool::ParseExport(AsText(data, size), "fuzz.json", error);
  // A refusal always says why.
  if (!values && error.empty()) __builtin_trap();
  // What passes goes into the save as it is: no NaN or infinity among the floats.
  if (values) {
    for (const auto& [key, value] : *values) {
      if (const auto* f = std::get_if<float>(&value); f != nullptr && !std::isfinite(*f)) {
        __builtin_trap();
      }
    }
  }
  return 0;
}

}  // namespace fenomen::fuzz
