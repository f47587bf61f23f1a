#include "app/ContentHash.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

namespace fenomen {

namespace {

// FNV-1a, 64 bits: the content is ours, so a plain checksum is enough to
// tell two versions apart.
class Fnv1a {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001b3ull;
    }
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::string ContentHash(const std::filesystem::path& assetsDir) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(assetsDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(assetsDir));
  }
  if (ec || files.empty()) return {};
  std::sort(files.begin(), files.end());
  Fnv1a hash;
  for (const auto& file : files) {
    std::ifstream in(assetsDir / file, std::ios::binary);
    if (!in) return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Name and size first, so moving bytes between files changes the hash.
    hash.Add(file.generic_string());
    hash.Add(std::string_view("\0", 1));
    hash.Add(fmt::format("{}", bytes.size()));
    hash.Add(std::string_view("\0", 1));
    hash.Add(bytes);
  }
  return fmt::format("fnv1a64:{:016x}", hash.Value());
}

}  // namespace fenomen
