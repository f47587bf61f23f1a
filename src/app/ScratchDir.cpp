#include "app/ScratchDir.h"

#include <cstdlib>
#include <system_error>

namespace fenomen {

ScratchDir::~ScratchDir() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool ScratchDir::Create(const std::string& prefix) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
  if (ec || mkdtemp(pattern.data()) == nullptr) return false;
  path_ = pattern;
  return true;
}

}  // namespace fenomen
