#include "engine/store/StoreVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace fc {

namespace {

// The header of a write-ahead log entry, in SQLite's file format.
constexpr int kEntryHeaderSize = 24;

// A log file: the system layer's file (in the same allocation, right after this) and a header
// that waits for its page.
struct alignas(8) LogFile {
  sqlite3_file base;
  sqlite3_file* file;
  sqlite3_int64 heldAt;  // where the held header goes; -1 when none is held
  unsigned char held[kEntryHeaderSize];
  unsigned char* joined;  // a header and its page side by side, for their one write
  int joinedSize;
};

LogFile* Log(sqlite3_file* f) { return reinterpret_cast<LogFile*>(f); }

int WriteHeld(LogFile* log) {
  if (log->heldAt < 0) return SQLITE_OK;
  const sqlite3_int64 at = log->heldAt;
  log->heldAt = -1;
  return log->file->pMethods->xWrite(log->file, log->held, kEntryHeaderSize, at);
}

// Any call but a write: the held header goes first.
template <auto Method, typename... Args>
int AfterHeld(sqlite3_file* f, Args... args) {
  LogFile* log = Log(f);
  if (int rc = WriteHeld(log); rc != SQLITE_OK) return rc;
  return (log->file->pMethods->*Method)(log->file, args...);
}

// A question about the device, which the file's bytes do not change.
template <auto Method>
int Ask(sqlite3_file* f) {
  sqlite3_file* file = Log(f)->file;
  return (file->pMethods->*Method)(file);
}

int Write(sqlite3_file* f, const void* data, int size, sqlite3_int64 at) {
  LogFile* log = Log(f);
  if (log->heldAt >= 0 && at == log->heldAt + kEntryHeaderSize && size > 0) {
    const int whole = kEntryHeaderSize + size;
    if (whole > log->joinedSize) {
      if (auto* grown = static_cast<unsigned char*>(sqlite3_realloc(log->joined, whole))) {
        log->joined = grown;
        log->joinedSize = whole;
      }
    }
    if (whole <= log->joinedSize) {
      std::memcpy(log->joined, log->held, kEntryHeaderSize);
      std::memcpy(log->joined + kEntryHeaderSize, data, static_cast<size_t>(size));
      const sqlite3_int64 start = log->heldAt;
      log->heldAt = -1;
      return log->file->pMethods->xWrite(log->file, log->joined, whole, start);
    }
  }
  if (int rc = WriteHeld(log); rc != SQLITE_OK) return rc;
  if (size == kEntryHeaderSize) {
    std::memcpy(log->held, data, kEntryHeaderSize);
    log->heldAt = at;
    return SQLITE_OK;
  }
  return log->file->pMethods->xWrite(log->file, data, size, at);
}

int Close(sqlite3_file* f) {
  LogFile* log = Log(f);
  const int rc = WriteHeld(log);
  const int closed = log->file->pMethods->xClose(log->file);
  sqlite3_free(log->joined);
  log->joined = nullptr;
  return rc != SQLITE_OK ? rc : closed;
}

// Version 1: a log has no shared memory of its own and is not mapped.
using Io = sqlite3_io_methods;
const Io kLogMethods = {
    .iVersion = 1,
    .xClose = Close,
    .xRead = AfterHeld<&Io::xRead, void*, int, sqlite3_int64>,
    .xWrite = Write,
    .xTruncate = AfterHeld<&Io::xTruncate, sqlite3_int64>,
    .xSync = AfterHeld<&Io::xSync, int>,
    .xFileSize = AfterHeld<&Io::xFileSize, sqlite3_int64*>,
    .xLock = AfterHeld<&Io::xLock, int>,
    .xUnlock = AfterHeld<&Io::xUnlock, int>,
    .xCheckReservedLock = AfterHeld<&Io::xCheckReservedLock, int*>,
    .xFileControl = AfterHeld<&Io::xFileControl, int, void*>,
    .xSectorSize = Ask<&Io::xSectorSize>,
    .xDeviceCharacteristics = Ask<&Io::xDeviceCharacteristics>,
    .xShmMap = nullptr,
    .xShmLock = nullptr,
    .xShmBarrier = nullptr,
    .xShmUnmap = nullptr,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

sqlite3_vfs* System(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  sqlite3_vfs* system = System(vfs);
  // The database and its other files are the system layer's own, in the same place.
  if ((flags & SQLITE_OPEN_WAL) == 0) return system->xOpen(system, name, f, flags, outFlags);
  LogFile* log = Log(f);
  log->file = reinterpret_cast<sqlite3_file*>(log + 1);
  log->file->pMethods = nullptr;
  log->heldAt = -1;
  log->joined = nullptr;
  log->joinedSize = 0;
  const int rc = system->xOpen(system, name, log->file, flags, outFlags);
  // SQLite closes a file that has methods even when opening it failed.
  log->base.pMethods = log->file->pMethods ? &kLogMethods : nullptr;
  return rc;
}

// Everything else is the system layer's.
template <auto Method, typename... Args>
auto Pass(sqlite3_vfs* vfs, Args... args) {
  sqlite3_vfs* system = System(vfs);
  return (system->*Method)(system, args...);
}

}  // namespace

const char* StoreVfsName() {
  static const char* name = []() -> const char* {
    sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
    if (!system || system->iVersion < 3) return nullptr;  // one without all the calls passed on below
    using Vfs = sqlite3_vfs;
    static Vfs vfs = {
        3,
        static_cast<int>(sizeof(LogFile)) + system->szOsFile,
        system->mxPathname,
        nullptr,
        "farecity-store",
        system,
        Open,
        Pass<&Vfs::xDelete, const char*, int>,
        Pass<&Vfs::xAccess, const char*, int, int*>,
        Pass<&Vfs::xFullPathname, const char*, int, char*>,
        Pass<&Vfs::xDlOpen, const char*>,
        Pass<&Vfs::xDlError, int, char*>,
        Pass<&Vfs::xDlSym, void*, const char*>,
        Pass<&Vfs::xDlClose, void*>,
        Pass<&Vfs::xRandomness, int, char*>,
        Pass<&Vfs::xSleep, int>,
        Pass<&Vfs::xCurrentTime, double*>,
        Pass<&Vfs::xGetLastError, int, char*>,
        Pass<&Vfs::xCurrentTimeInt64, sqlite3_int64*>,
        Pass<&Vfs::xSetSystemCall, const char*, sqlite3_syscall_ptr>,
        Pass<&Vfs::xGetSystemCall, const char*>,
        Pass<&Vfs::xNextSystemCall, const char*>,
    };
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfs.zName : nullptr;
  }();
  return name;
}

}  // namespace fc
