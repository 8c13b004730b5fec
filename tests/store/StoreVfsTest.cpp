#include "engine/store/StoreVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/store/StoreTestSupport.h"

namespace fc {
namespace {

using storetest::ReadBytes;
using storetest::TempDir;

struct Step {
  enum Kind { Write, Read, Size, Sync, Truncate } kind;
  sqlite3_int64 at = 0;
  int size = 0;
};

// What the calls saw (reads, sizes, results), then the file's bytes once it is closed.
std::string Play(sqlite3_vfs* vfs, const std::string& path, const std::vector<Step>& steps) {
  std::vector<std::max_align_t> memory(static_cast<size_t>(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
  auto* file = reinterpret_cast<sqlite3_file*>(memory.data());
  storetest::WriteBytes(path.substr(0, path.size() - 4), "");  // the log's database, whose mode it takes
  const std::string name = path + std::string(4, '\0');  // SQLite's names end in more than one NUL
  int outFlags = 0;
  EXPECT_EQ(vfs->xOpen(vfs, name.c_str(), file, SQLITE_OPEN_WAL | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &outFlags),
            SQLITE_OK);
  std::string seen;
  char fill = 'a';
  for (const Step& step : steps) {
    const sqlite3_io_methods* io = file->pMethods;
    if (step.kind == Step::Write) {
      std::string bytes(static_cast<size_t>(step.size), fill++);
      seen += std::to_string(io->xWrite(file, bytes.data(), step.size, step.at)) + ";";
    } else if (step.kind == Step::Read) {
      std::string bytes(static_cast<size_t>(step.size), '?');
      seen += std::to_string(io->xRead(file, bytes.data(), step.size, step.at)) + ":" + bytes + ";";
    } else if (step.kind == Step::Size) {
      sqlite3_int64 size = -1;
      seen += std::to_string(io->xFileSize(file, &size)) + ":" + std::to_string(size) + ";";
    } else if (step.kind == Step::Sync) {
      seen += std::to_string(io->xSync(file, SQLITE_SYNC_NORMAL)) + ";";
    } else {
      seen += std::to_string(io->xTruncate(file, step.at)) + ";";
    }
  }
  EXPECT_EQ(file->pMethods->xClose(file), SQLITE_OK);
  return seen + "|" + ReadBytes(path);
}

// A log entry's header is held back to go with its page in one write. Whatever comes after
// it, the calls and the file see what the system's own layer gives them.
TEST(StoreVfs, ALogEndsAsTheSystemsLayerWritesIt) {
  ASSERT_NE(StoreVfsName(), nullptr);
  sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
  sqlite3_vfs* store = sqlite3_vfs_find(StoreVfsName());
  ASSERT_NE(store, nullptr);
  ASSERT_NE(store, system);
  using S = Step;
  const std::pair<const char*, std::vector<Step>> cases[] = {
      {"headers and their pages", {{S::Write, 0, 32}, {S::Write, 32, 24}, {S::Write, 56, 1024}, {S::Write, 1080, 24}, {S::Write, 1104, 1024}}},
      {"a header, then a write elsewhere", {{S::Write, 0, 24}, {S::Write, 2000, 100}}},
      {"a header, then a write before it", {{S::Write, 100, 24}, {S::Write, 90, 20}}},
      {"two headers in a row", {{S::Write, 0, 24}, {S::Write, 24, 24}, {S::Write, 48, 512}}},
      {"a header read back", {{S::Write, 0, 24}, {S::Read, 0, 24}}},
      {"a header, then the size", {{S::Write, 500, 24}, {S::Size}}},
      {"a header, then a flush to the disk", {{S::Write, 0, 24}, {S::Sync}}},
      {"a header cut off", {{S::Write, 0, 1048}, {S::Write, 1048, 24}, {S::Truncate, 1050}, {S::Write, 1060, 10}}},
      {"a header left at the close", {{S::Write, 0, 100}, {S::Write, 100, 24}}},
  };
  for (const auto& [what, steps] : cases) {
    SCOPED_TRACE(what);
    TempDir dir;
    EXPECT_EQ(Play(store, dir.file("ours.db-wal"), steps), Play(system, dir.file("system.db-wal"), steps));
  }
}

}  // namespace
}  // namespace fc
