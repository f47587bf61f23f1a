/*
 * Makes a uniquely named folder and deletes it with the object; after a failed Create there is
 * nothing to delete.
 */
#include "app/ScratchDir.h"

#include <cstdlib>
#include <system_error>

namespace fenomen {

ScratchDir::~ScratchDir() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool ScratchDir::Create(const std::string& prefix, const std::filesystem::path& parent) {
  std::error_code ec;
  const std::filesystem::path where =
      parent.empty() ? std::filesystem::temp_directory_path(ec) : parent;
  // mkdtemp overwrites the X's in place, so it needs a writable string, which then holds the real
  // path.
  std::string pattern = (where / (prefix + "-XXXXXX")).string();
  if (ec || mkdtemp(pattern.data()) == nullptr) return false;
  path_ = pattern;
  return true;
}

}  // namespace fenomen
