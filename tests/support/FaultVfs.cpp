/*
 * Passes SQLite's file calls on to the default file system, stepping in where bytes are counted or
 * a mapping is made to fail. SQLite calls the plain functions below, which get back to the C++
 * objects through pAppData for the file system and through the File at the start of each file
 * buffer. Open fills that File and starts counting a database or WAL file; Write, Truncate and
 * Delete then keep the count in step, and Write asks Grow before a byte reaches the disk. The
 * counts and the limit are shared by all connections under one mutex, while the mapping fault is
 * an atomic of its own.
 */
#include "support/FaultVfs.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace fenomen::test {

// Lives at the start of the buffer SQLite allocates for a file, with the real file's own structure
// right behind it. SQLite hands out a sqlite3_file*, and Shim casts it straight back, which works
// only while base is the first member.
struct FaultVfs::File {
  sqlite3_file base;  // first: SQLite sees this
  FaultVfs* vfs;
  std::string tracked;  // the path whose size counts, or empty
  sqlite3_file* real;
};

namespace {

FaultVfs* Self(sqlite3_vfs* vfs) {
  return static_cast<FaultVfs*>(vfs->pAppData);
}
FaultVfs::File* Shim(sqlite3_file* f) {
  return reinterpret_cast<FaultVfs::File*>(f);
}
sqlite3_file* Real(sqlite3_file* f) {
  return Shim(f)->real;
}

// Rounded up to a multiple of 16 so that the real file's structure, placed this many bytes into
// the buffer, starts aligned. A File of 56 bytes, for example, takes 64.
constexpr std::size_t kShimSize = (sizeof(FaultVfs::File) + 15) / 16 * 16;

int Close(sqlite3_file* f) {
  FaultVfs::File* shim = Shim(f);
  const int rc =
      shim->real->pMethods != nullptr ? shim->real->pMethods->xClose(shim->real) : SQLITE_OK;
  // SQLite frees the buffer as raw bytes and runs no destructor, so the string in File has to be
  // destroyed here, after the last use of shim->real.
  shim->~File();
  return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  FaultVfs::File* shim = Shim(f);
  if (!shim->tracked.empty()) {
    // The end of the write is what counts, not its length: 4096 bytes at offset 8192 need a file
    // of 12288. On a refusal the real file is left untouched, so nothing is half written.
    const int rc = shim->vfs->Grow(shim->tracked, static_cast<std::uint64_t>(off) + n);
    if (rc != SQLITE_OK) return rc;
  }
  return shim->real->pMethods->xWrite(shim->real, buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  FaultVfs::File* shim = Shim(f);
  const int rc = shim->real->pMethods->xTruncate(shim->real, size);
  // The count falls only once the real file has been cut; after a failed truncation the bytes are
  // still taken.
  if (rc == SQLITE_OK && !shim->tracked.empty()) {
    shim->vfs->Shrink(shim->tracked, static_cast<std::uint64_t>(size));
  }
  return rc;
}
int Sync(sqlite3_file* f, int flags) {
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  // The fault comes before the real call, so a set code keeps the real file system from making or
  // mapping the index file.
  if (const int rc = Shim(f)->vfs->ShmFailure(); rc != 0) return rc;
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

// The entries are positional and must keep the order of sqlite3_io_methods. Version 3 tells SQLite
// that the shared memory calls and Fetch and Unfetch are there, so the real file's methods need to
// offer them as well.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int VfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  return Self(vfs)->Open(name, file, flags, outFlags);
}
int VfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  return Self(vfs)->Delete(name, syncDir);
}
int VfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return Self(vfs)->Real()->xAccess(Self(vfs)->Real(), name, flags, out);
}
int VfsFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
  return Self(vfs)->Real()->xFullPathname(Self(vfs)->Real(), name, n, out);
}
void* VfsDlOpen(sqlite3_vfs* vfs, const char* name) {
  return Self(vfs)->Real()->xDlOpen(Self(vfs)->Real(), name);
}
void VfsDlError(sqlite3_vfs* vfs, int n, char* out) {
  Self(vfs)->Real()->xDlError(Self(vfs)->Real(), n, out);
}
void (*VfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return Self(vfs)->Real()->xDlSym(Self(vfs)->Real(), handle, symbol);
}
void VfsDlClose(sqlite3_vfs* vfs, void* handle) {
  Self(vfs)->Real()->xDlClose(Self(vfs)->Real(), handle);
}
int VfsRandomness(sqlite3_vfs* vfs, int n, char* out) {
  return Self(vfs)->Real()->xRandomness(Self(vfs)->Real(), n, out);
}
int VfsSleep(sqlite3_vfs* vfs, int micros) {
  return Self(vfs)->Real()->xSleep(Self(vfs)->Real(), micros);
}
int VfsCurrentTime(sqlite3_vfs* vfs, double* out) {
  return Self(vfs)->Real()->xCurrentTime(Self(vfs)->Real(), out);
}
int VfsGetLastError(sqlite3_vfs* vfs, int n, char* out) {
  return Self(vfs)->Real()->xGetLastError(Self(vfs)->Real(), n, out);
}
int VfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return Self(vfs)->Real()->xCurrentTimeInt64(Self(vfs)->Real(), out);
}

}  // namespace

// The real file system is looked up before this one is registered as the default; afterwards the
// same lookup would find this object and calls would go round in a circle.
FaultVfs::FaultVfs() : real_(sqlite3_vfs_find(nullptr)) {
  if (real_ == nullptr) throw std::runtime_error("no default SQLite VFS");
  // Version 2 covers the fields up to xCurrentTimeInt64; the system call hooks of version 3 are
  // not offered.
  vfs_.iVersion = 2;
  // SQLite allocates this many bytes for each file, so it must hold both the shim and the real
  // file's structure.
  vfs_.szOsFile = static_cast<int>(kShimSize) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = "fenomen-fault";
  vfs_.pAppData = this;
  vfs_.xOpen = VfsOpen;
  vfs_.xDelete = VfsDelete;
  vfs_.xAccess = VfsAccess;
  vfs_.xFullPathname = VfsFullPathname;
  vfs_.xDlOpen = VfsDlOpen;
  vfs_.xDlError = VfsDlError;
  vfs_.xDlSym = VfsDlSym;
  vfs_.xDlClose = VfsDlClose;
  vfs_.xRandomness = VfsRandomness;
  vfs_.xSleep = VfsSleep;
  vfs_.xCurrentTime = VfsCurrentTime;
  vfs_.xGetLastError = VfsGetLastError;
  vfs_.xCurrentTimeInt64 = VfsCurrentTimeInt64;
  sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
  // SQLite keeps a pointer to vfs_, so it has to be taken off the list before the member goes; the
  // real one then becomes the default again.
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(real_, 1);
}

void FaultVfs::LimitDisk(std::optional<std::uint64_t> bytes) {
  std::lock_guard lock(mutex_);
  limit_ = bytes;
}

std::uint64_t FaultVfs::DiskUsed() const {
  std::lock_guard lock(mutex_);
  std::uint64_t used = 0;
  for (const auto& [path, size] : sizes_)
    used += size;
  return used;
}

int FaultVfs::Open(const char* name, sqlite3_file* file, int flags, int* outFlags) {
  File* shim = new (file) File{};
  shim->vfs = this;
  shim->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kShimSize);
  // Zeroed so that pMethods reads as null if the real xOpen fails before it sets it. The lines
  // below and Close rely on that.
  std::memset(shim->real, 0, static_cast<std::size_t>(real_->szOsFile));
  const int rc = real_->xOpen(real_, name, shim->real, flags, outFlags);
  // xClose runs only when pMethods is set, and must then close the real file too.
  shim->base.pMethods = shim->real->pMethods != nullptr ? &kMethods : nullptr;
  // Without methods SQLite will not call Close, so the File is destroyed here.
  if (shim->base.pMethods == nullptr) shim->~File();
  if (rc != SQLITE_OK || name == nullptr) return rc;
  // Only main databases and WAL files count towards the limit; rollback journals, temporary files
  // and the like keep an empty tracked path, and Write lets them through.
  if ((flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0) {
    sqlite3_int64 size = 0;
    shim->real->pMethods->xFileSize(shim->real, &size);
    shim->tracked = name;
    std::lock_guard lock(mutex_);
    // Starts from the size on disk, so a file that already has content counts in full. A second
    // connection to the same path sets the same entry instead of adding one.
    sizes_[shim->tracked] = static_cast<std::uint64_t>(size);
  }
  return rc;
}

int FaultVfs::Delete(const char* name, int syncDir) {
  const int rc = real_->xDelete(real_, name, syncDir);
  if (rc == SQLITE_OK) {
    std::lock_guard lock(mutex_);
    // Deleting a WAL file gives its room back. A name that was not counted has no entry, and
    // erasing it does nothing.
    sizes_.erase(name);
  }
  return rc;
}

int FaultVfs::Grow(const std::string& path, std::uint64_t end) {
  std::lock_guard lock(mutex_);
  std::uint64_t& size = sizes_[path];
  // Overwriting bytes the file already has needs no room, so it succeeds even on a full disk.
  if (end <= size) return SQLITE_OK;
  if (limit_) {
    std::uint64_t used = 0;
    for (const auto& [p, s] : sizes_)
      used += s;
    // Only the growth is added to what is used. With a limit of 10000, a database of 8192 and an
    // empty WAL, a WAL write ending at 4096 would make 12288 and is refused, and the sizes stay as
    // they were.
    if (used + (end - size) > *limit_) return SQLITE_FULL;
  }
  size = end;
  return SQLITE_OK;
}

void FaultVfs::Shrink(const std::string& path, std::uint64_t size) {
  std::lock_guard lock(mutex_);
  sizes_[path] = size;
}

}  // namespace fenomen::test
