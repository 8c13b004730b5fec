/*
 * Locks the store's database from a second SQLite connection to make a save fail, then checks that
 * the notice appears within one frame and goes once the lock is released.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/SaveNoticeOverlay.h"
#include "tests/store/StoreTestSupport.h"

namespace fc {
namespace {

TEST(SaveNoticeOverlay, ShowsWhileSavingFailsAndTakesNoPointer) {
  storetest::TempDir dir;
  const std::string path = dir.file("s.db");
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(path));
  SaveNoticeOverlay overlay(engine);
  store.SetInt("a", 1);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(overlay.Notice(), "");

  // Another program holds the file's write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // A plain BEGIN would take no lock until its first write, so the store's save would still get
  // through.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("a", 2);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(overlay.Notice().rfind("Progress cannot be saved (", 0), 0u) << overlay.Notice();
  EXPECT_FALSE(overlay.modal());
  EXPECT_FALSE(overlay.PointerDown({1280, 720}, {640, 710}));

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(overlay.Notice(), "");
}

}  // namespace
}  // namespace fc
