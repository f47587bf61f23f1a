#include "platform/core/Log.h"

namespace fenomen {

namespace {
constexpr std::size_t kMaxKeptLines = 4000;
}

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
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
  }
  lines_.push_back(std::move(line));
  if (lines_.size() > kMaxKeptLines) lines_.pop_front();
}

void Log::SetEchoLevel(LogLevel level) {
  std::lock_guard lock(mutex_);
  echoLevel_ = level;
}

void Log::SetFile(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "a");
  {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = f;
  }
  if (f == nullptr) Warning("log: cannot open {}; logging to stderr only", path.string());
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
