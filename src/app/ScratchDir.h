#pragma once

#include <filesystem>
#include <string>

namespace fenomen {

// A temporary folder for a run that must not touch the player's save
// (autoplay, screenshots); removed with its contents.
class ScratchDir {
 public:
  ScratchDir() = default;
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Makes "<prefix>-XXXXXX" in `parent`, or in the temporary folder when
  // `parent` is empty.
  bool Create(const std::string& prefix, const std::filesystem::path& parent = {});
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace fenomen
