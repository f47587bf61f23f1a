#pragma once

#include <fmt/format.h>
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
// tests and the command line read back.
class Log {
 public:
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
  void SetFile(const std::filesystem::path& path);

  // The most recent lines, oldest first, formatted "[level] message".
  std::vector<std::string> Lines() const;
  bool Contains(std::string_view fragment) const;
  void Clear();

  static std::string_view LevelName(LogLevel level);

 private:
  mutable std::mutex mutex_;
  std::deque<std::string> lines_;
  LogLevel echoLevel_ = LogLevel::Info;
  std::FILE* file_ = nullptr;
};

}  // namespace fenomen
