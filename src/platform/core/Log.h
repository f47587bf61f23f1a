#pragma once

#include <fmt/format.h>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fenomen {

enum class LogLevel { Debug, Info, Warning, Error };

// The development log: every line goes to stderr (from the echo level up), to a
// file in the data folder when one is set, and to a bounded in-memory list that
// tests and the command line read back. A line that would take the file past
// its size limit first moves it to <file>.1 (the older ones move up, the
// oldest of the kept generations goes), like the analytics events file.
class Log {
 public:
  static constexpr std::uintmax_t kDefaultFileLimitBytes = 1 << 20;
  static constexpr int kDefaultFileGenerations = 3;

  Log();
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Write(LogLevel level, std::string_view message);

  template <typename... Args>
  void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  // Lines at or above this level are echoed to stderr (default Info).
  void SetEchoLevel(LogLevel level);
  // Appends every line to this file as well; an unopenable file is reported once.
  void SetFile(const std::filesystem::path& path,
               std::uintmax_t limitBytes = kDefaultFileLimitBytes,
               int generations = kDefaultFileGenerations);

  // The most recent lines, oldest first, formatted "[level] message".
  std::vector<std::string> Lines() const;
  bool Contains(std::string_view fragment) const;
  void Clear();

  static std::string_view LevelName(LogLevel level);

 private:
  // Called with the mutex held.
  void RotateFile();

  mutable std::mutex mutex_;
  std::deque<std::string> lines_;
  LogLevel echoLevel_ = LogLevel::Info;
  std::FILE* file_ = nullptr;
  std::filesystem::path filePath_;
  std::uintmax_t fileBytes_ = 0;
  std::uintmax_t fileLimit_ = kDefaultFileLimitBytes;
  int fileGenerations_ = kDefaultFileGenerations;
};

}  // namespace fenomen
