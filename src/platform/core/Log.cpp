/*
 * Formats each line once, then hands it to stderr, the file and a bounded list in memory, all
 * under one mutex so lines from several threads don't mix. The running byte count in fileBytes_
 * decides when Write rotates the file. RotateFile relies on its caller holding the mutex, so
 * nothing inside it may log through this class.
 */
#include "platform/core/Log.h"

#include <system_error>

namespace fenomen {

namespace {
constexpr std::size_t kMaxKeptLines = 4000;

std::filesystem::path Generation(const std::filesystem::path& path, int n) {
  std::filesystem::path out = path;
  out += fmt::format(".{}", n);
  return out;
}
}  // namespace

Log::Log() = default;

Log::~Log() {
  if (file_ != nullptr) std::fclose(file_);
}

std::string_view Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
  std::string line = fmt::format("[{}] {}", LevelName(level), message);
  std::lock_guard lock(mutex_);
  if (level >= echoLevel_) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  if (file_ != nullptr) {
    // The 1 is the newline. With a limit of 100 and 90 bytes written, a 9-character line still
    // fits, while a 10-character one rotates first. An empty file takes a line of any length,
    // since rotating would gain no room.
    if (fileBytes_ > 0 && fileBytes_ + line.size() + 1 > fileLimit_) RotateFile();
  }
  if (file_ != nullptr) {
    std::fprintf(file_, "%s\n", line.c_str());
    // Flushed per line, so what was logged last survives a crash of the process.
    std::fflush(file_);
    fileBytes_ += line.size() + 1;
  }
  lines_.push_back(std::move(line));
  if (lines_.size() > kMaxKeptLines) lines_.pop_front();
}

void Log::SetEchoLevel(LogLevel level) {
  std::lock_guard lock(mutex_);
  echoLevel_ = level;
}

void Log::SetFile(const std::filesystem::path& path, std::uintmax_t limitBytes, int generations) {
  std::FILE* f = std::fopen(path.c_str(), "a");
  std::uintmax_t size = 0;
  // Bytes left by earlier runs count towards the limit too.
  if (f != nullptr && std::fseek(f, 0, SEEK_END) == 0) {
    const long at = std::ftell(f);
    if (at > 0) size = static_cast<std::uintmax_t>(at);
  }
  {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = f;
    filePath_ = path;
    fileBytes_ = size;
    fileLimit_ = limitBytes;
    fileGenerations_ = generations < 0 ? 0 : generations;
  }
  // Logged only after the block above has released the mutex: Write locks it again, and std::mutex
  // is not recursive.
  if (f == nullptr) Warning("log: cannot open {}; logging to stderr only", path.string());
}

void Log::RotateFile() {
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  if (fileGenerations_ == 0) {
    std::filesystem::remove(filePath_, ec);
  } else {
    std::filesystem::remove(Generation(filePath_, fileGenerations_), ec);
    // Goes from the oldest down so no rename lands on a file still to be moved. With 3
    // generations, .3 is removed, then .2 becomes .3, .1 becomes .2 and the live file becomes .1.
    for (int n = fileGenerations_ - 1; n >= 0; --n) {
      const auto from = n == 0 ? filePath_ : Generation(filePath_, n);
      if (!std::filesystem::exists(from, ec)) continue;
      std::filesystem::rename(from, Generation(filePath_, n + 1), ec);
    }
  }
  file_ = std::fopen(filePath_.c_str(), "a");
  fileBytes_ = 0;
  if (file_ != nullptr && std::fseek(file_, 0, SEEK_END) == 0) {
    const long at = std::ftell(file_);
    if (at > 0) fileBytes_ = static_cast<std::uintmax_t>(at);
  }
  // A file that could not be moved keeps growing for this run rather than
  // being retried on every line.
  if (fileBytes_ > 0) fileLimit_ = UINTMAX_MAX;
  // Printed directly, because Warning would wait for the mutex the caller already holds.
  if (file_ == nullptr) {
    std::fprintf(stderr,
                 "[warning] log: cannot reopen %s after moving it; logging to stderr only\n",
                 filePath_.c_str());
  }
}

std::vector<std::string> Log::Lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

bool Log::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_) {
    if (l.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Log::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace fenomen
