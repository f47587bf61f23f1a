#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace fenomen::test {

// An SQLite file system over the usual one that can fake the faults a real
// disk shows only now and then: a full disk, and an index (-shm) file that
// cannot be mapped. While an instance lives it is SQLite's default, so every
// connection the process opens meanwhile goes through it (the store's, its
// checkpointer's, a test's own); close them all before it goes. Without a
// fault set it only passes calls on.
class FaultVfs {
 public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Writes that would grow the database and -wal files past `bytes` in all
  // fail with SQLITE_FULL, as on a disk with that much room; nullopt: no limit.
  void LimitDisk(std::optional<std::uint64_t> bytes);
  // The bytes those files take now.
  std::uint64_t DiskUsed() const;
  // Every -shm mapping fails with `code` (0: none), as when the index file
  // cannot be made.
  void FailShm(int code) { shmFailure_.store(code); }

  // For the file shims.
  struct File;
  int Open(const char* name, sqlite3_file* file, int flags, int* outFlags);
  int Delete(const char* name, int syncDir);
  int Grow(const std::string& path, std::uint64_t end);
  void Shrink(const std::string& path, std::uint64_t size);
  int ShmFailure() const { return shmFailure_.load(); }
  sqlite3_vfs* Real() const { return real_; }

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  mutable std::mutex mutex_;
  std::map<std::string, std::uint64_t> sizes_;  // database and -wal files seen
  std::optional<std::uint64_t> limit_;
  std::atomic<int> shmFailure_{0};
};

}  // namespace fenomen::test
