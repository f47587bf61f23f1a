/*
 * Turns each analytics event into a JSON line and appends it to a size-limited file, moving full
 * files through numbered generations. Write builds the line and Append opens, checks, writes and
 * closes; when the line would not fit, Append calls Rotate and then itself once more. Errors
 * travel back as text to Write, which passes them to NoteFailure. failing_ is the memory between
 * calls: it keeps a run of failures to one warning and tells Write when to report the recovery.
 */
#include "platform/services/FileAnalyticsSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <exception>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsEvent.h"

namespace fenomen {

namespace {

// Reads errno as it stands, so call it straight after the system call that failed.
std::string ErrnoText() {
  return std::error_code(errno, std::generic_category()).message();
}

// Closes the file on every way out.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int Get() const { return fd_; }
  // False when close reports a lost write (NFS, some full disks).
  bool Close() {
    const int fd = fd_;
    // Forgetting the descriptor first keeps the destructor from closing it again, when the number
    // may already belong to another file.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

int OpenForAppend(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

}  // namespace

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path folder, Log& log,
                                     std::uintmax_t limitBytes, int generations)
    : folder_(std::move(folder)),
      path_(folder_ / "events.jsonl"),
      log_(log),
      limitBytes_(limitBytes),
      generations_(generations < 0 ? 0 : generations) {}

std::filesystem::path FileAnalyticsSink::Generation(int n) const {
  if (n <= 0) return path_;
  return folder_ / fmt::format("events.jsonl.{}", n);
}

std::string FileAnalyticsSink::UtcTimestamp(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Flooring, unlike a cast, keeps the milliseconds positive before 1970: -250 ms gives second -1
  // and 750 ms.
  const auto ms = floor<milliseconds>(time);
  const auto secs = floor<seconds>(ms);
  const std::time_t t = system_clock::to_time_t(secs);
  std::tm utc{};
  gmtime_r(&t, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                     utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                     (ms - secs).count());
}

void FileAnalyticsSink::Write(const AnalyticsEvent& event) {
  try {
    nlohmann::ordered_json record;
    record["time"] = UtcTimestamp(std::chrono::system_clock::now());
    record["service"] = event.service;
    record["operation"] = event.operation;
    // A field with the same key as one of the three above replaces its value.
    record.update(event.FieldsJson());
    // Replace, not throw: a bad byte in a name must not cost the event.
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    std::string error;
    if (!Append(line, error)) return NoteFailure(error);
  } catch (const std::exception& e) {
    return NoteFailure(e.what());
  }
  if (failing_) {
    failing_ = false;
    log_.Info("analytics: writing {} again", path_.string());
  }
}

bool FileAnalyticsSink::Append(const std::string& line, std::string& error, bool mayRotate) {
  int fd = OpenForAppend(path_);
  if (fd < 0 && errno == ENOENT) {
    // First event, or the folder was removed under us.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
      error = fmt::format("cannot make the folder {}: {}", folder_.string(), ec.message());
      return false;
    }
    fd = OpenForAppend(path_);
  }
  if (fd < 0) {
    error = fmt::format("cannot open {}: {}", path_.string(), ErrnoText());
    return false;
  }
  FileHandle file(fd);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) {
    error = fmt::format("cannot read the size of {}: {}", path_.string(), ErrnoText());
    return false;
  }
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  // With a limit of 1000, a 200-byte line still fits at size 800 (exactly 1000) and rotates at
  // 801. An empty file takes a line of any length, since rotating would not make it fit.
  if (mayRotate && S_ISREG(info.st_mode) && size > 0 && size + line.size() > limitBytes_) {
    file.Close();
    if (!Rotate(error)) return false;
    // Passing false allows one rotation per line, whatever size the reopened file has.
    return Append(line, error, false);
  }
  std::size_t done = 0;
  // One write may take only part of the line, so the loop goes on from done until all of it is in.
  while (done < line.size()) {
    const ssize_t n = ::write(file.Get(), line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = fmt::format("cannot write {}: {}", path_.string(), n < 0 ? ErrnoText() : "no space");
      // A half line would spoil the next one: cut it off again.
      if (done > 0 && S_ISREG(info.st_mode)) {
        [[maybe_unused]] const int cut = ::ftruncate(file.Get(), info.st_size);
      }
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (!file.Close()) {
    error = fmt::format("cannot finish writing {}: {}", path_.string(), ErrnoText());
    return false;
  }
  return true;
}

bool FileAnalyticsSink::Rotate(std::string& error) {
  std::error_code ec;
  if (generations_ == 0) {
    std::filesystem::remove(path_, ec);
  } else {
    std::filesystem::remove(Generation(generations_), ec);
    // The oldest moves first, so each file leaves its name before the next one needs it: with 3
    // generations .2 becomes .3, .1 becomes .2 and the live file becomes .1. Stopping at a failed
    // rename keeps the next one from replacing the file that could not move.
    for (int n = generations_ - 1; n >= 0; --n) {
      const auto from = Generation(n);
      if (!std::filesystem::exists(from, ec)) continue;
      std::filesystem::rename(from, Generation(n + 1), ec);
      if (ec) break;
    }
  }
  if (ec) {
    error = fmt::format("cannot rotate {}: {}", path_.string(), ec.message());
    return false;
  }
  return true;
}

void FileAnalyticsSink::NoteFailure(std::string_view error) {
  if (failing_) return;
  failing_ = true;
  log_.Warning("analytics: {}; events are dropped until it works again", error);
}

}  // namespace fenomen
