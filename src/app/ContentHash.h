#pragma once

#include <filesystem>
#include <string>

namespace fenomen {

// A fingerprint of the game's content: every file under the assets folder,
// by its path inside the folder and its bytes ("fnv1a64:0123456789abcdef").
// Empty when the folder cannot be read.
std::string ContentHash(const std::filesystem::path& assetsDir);

}  // namespace fenomen
