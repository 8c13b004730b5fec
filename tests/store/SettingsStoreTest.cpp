/*
 * Checks the settings store against real SQLite files. A write changes the store in memory at
 * once, and the end of the engine's frame, or Flush, commits what differs to the file, so most
 * tests write, run a frame, then read the file back through Reopen or a second Engine. The commit
 * counter shows when a frame should have written nothing. The later tests build files the store
 * did not make, or damaged ones, and expect Open to move them aside or refuse them. Helpers that
 * work on a file's raw bytes first let the Engine that wrote it go out of scope.
 */
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>

#include "tests/store/StoreTestSupport.h"

namespace fc {
namespace {

using storetest::ReadBytes;
using storetest::Reopen;
using storetest::StoreTestCounter;
using storetest::TempDir;
using storetest::WriteBytes;

// A store opened on a file in a folder of its own.
class SettingsStoreFile : public ::testing::Test {
 protected:
  // An ASSERT that fails here makes GoogleTest skip the test body, so the tests of this fixture
  // can use the store without checking that it opened.
  void SetUp() override { ASSERT_TRUE(store.Open(path)); }
  // The order of these members matters: path is built from dir, and store refers into engine.
  // Destruction runs the other way, so the engine goes before the folder its file lies in.
  TempDir dir;
  const std::string path = dir.file("s.db");
  Engine engine;
  SettingsStore& store = engine.module<SettingsStore>();
};

// The first engine lives in its own block and is gone before the second opens the same path, so
// the values read at the end can only have come through the file.
TEST(SettingsStore, ValuesSurviveARelaunch) {
  TempDir dir;
  const std::string path = dir.file("settings.db");
  {
    Engine engine;
    auto& store = engine.module<SettingsStore>();
    ASSERT_TRUE(store.Open(path));
    store.SetInt("Graphics", 1);
    store.SetFloat("Money", 50.25f);
    store.SetString("CurrentItemName", "Crate (2)");
    // The Set calls change only memory; it is this frame's end that puts them in the file.
    engine.Frame(1.0 / 60);
  }
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.GetInt("Graphics"), 1);
  EXPECT_EQ(store.GetFloat("Money"), 50.25f);
  EXPECT_EQ(store.GetString("CurrentItemName"), "Crate (2)");
  // Exactly the three keys written: neither the commit nor the load adds entries of its own.
  EXPECT_EQ(store.size(), 3u);
}

TEST(SettingsStore, ACommittedFrameSurvivesAProcessThatEndsWithoutCleaningUp) {
  TempDir dir;
  const std::string path = dir.file("settings.db");
  // Forked before either side has an Engine, so no open SQLite connection is carried across the
  // fork, which SQLite does not allow.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Engine engine;
    auto& store = engine.module<SettingsStore>();
    // The child reports by exit code, since a failed GoogleTest check in it would not reach the
    // parent: 3 means that the store did not open, 0 that it got to the end.
    if (!store.Open(path)) _exit(3);
    store.SetFloat("Hunger", 99.5f);
    engine.Frame(1.0 / 60);  // the end of the frame commits
    store.SetFloat("Hunger", 1.0f);  // never committed: the process ends mid-frame
    _exit(0);  // no destructors, no flush
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child that was killed by a signal has no exit code, so this comes before the code is read.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto values = Reopen(path);
  // Checked first because the [] below would insert a default value for a missing key, and the
  // failure would then look like a wrong kind or value.
  ASSERT_EQ(values.count("Hunger"), 1u);
  EXPECT_EQ(std::get<float>(values["Hunger"]), 99.5f);
}

TEST(SettingsStore, AbsentKeysReadTheAbsentValues) {
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(":memory:"));
  EXPECT_FALSE(store.HasKey("Money"));
  EXPECT_EQ(store.GetInt("Money"), 0);
  EXPECT_EQ(store.GetFloat("Money"), 0.0f);
  EXPECT_EQ(store.GetString("Money"), "");
  // Find tells an absent key from one that holds 0, which GetInt and GetFloat cannot.
  EXPECT_EQ(store.Find("Money"), nullptr);
  // A key of another kind reads as absent for this kind, but it is there.
  store.SetFloat("Money", 3.5f);
  // HasKey does not look at the kind, while the getters do: GetInt gives 0 here, not 3.5 cut down
  // to 3.
  EXPECT_TRUE(store.HasKey("Money"));
  EXPECT_EQ(store.GetInt("Money"), 0);
  EXPECT_EQ(store.GetString("Money"), "");
  EXPECT_EQ(store.GetFloat("Money"), 3.5f);
}

// Without Open there is no file to commit to, so the frame leaves the value in memory and the
// commit count at 0.
TEST(SettingsStore, AStoreThatWasNeverOpenedWorksInMemory) {
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  store.SetInt("a", 4);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(store.GetInt("a"), 4);
  EXPECT_EQ(store.commits(), 0);
}

TEST(SettingsStore, KeysAreWholeCaseSensitiveTexts) {
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(""));
  // The three lookups below differ from this key by case, by a missing last character and by a
  // trailing space; none may match.
  store.SetInt("Car1", 1);
  EXPECT_FALSE(store.HasKey("car1"));
  EXPECT_FALSE(store.HasKey("Car"));
  EXPECT_FALSE(store.HasKey("Car1 "));
}

TEST(SettingsStore, AWriteReplacesTheValueAndItsKind) {
  TempDir dir;
  const std::string path = dir.file("s.db");
  {
    Engine engine;
    auto& store = engine.module<SettingsStore>();
    ASSERT_TRUE(store.Open(path));
    store.SetInt("k", 7);
    // A frame between the two writes puts the int row in the file first. Without it the second
    // write would only replace a pending change, and replacing a stored row with one of another
    // kind would go untested.
    engine.Frame(1.0 / 60);
    store.SetString("k", "seven");
    engine.Frame(1.0 / 60);
  }
  auto values = Reopen(path);
  EXPECT_EQ(values.at("k"), StoreValue(std::string("seven")));
}

TEST_F(SettingsStoreFile, AWriteThatChangesNothingCommitsNothing) {
  store.SetInt("i", 1);
  store.SetFloat("f", 0.7f);
  store.SetString("t", "x");
  engine.Frame(1.0 / 60);
  // The baseline: three new keys in one frame make one commit. The counts below are measured from
  // here.
  ASSERT_EQ(store.commits(), 1);

  // The same values again, frame after frame.
  for (int i = 0; i < 5; i++) {
    store.SetInt("i", 1);
    store.SetFloat("f", 0.7f);
    store.SetString("t", "x");
    engine.Frame(1.0 / 60);
  }
  EXPECT_EQ(store.commits(), 1);
  // A change and its undoing within one frame.
  store.SetInt("i", 2);
  // What counts is the difference from the last commit, not from the last write: i goes 1, 2, 1
  // and t is erased and put back, so at the frame's end nothing is left to write.
  store.SetInt("i", 1);
  store.DeleteKey("t");
  store.SetString("t", "x");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(store.commits(), 1);
  // Erasing a key that is not there, or an empty store.
  store.DeleteKey("nothing");
  // Erasing an absent key must not leave a pending erase behind, or this frame would commit it.
  engine.Frame(1.0 / 60);
  EXPECT_EQ(store.commits(), 1);
  // A frame with no writes at all.
  engine.Frame(1.0 / 60);
  EXPECT_EQ(store.commits(), 1);
  // A real change commits.
  store.SetFloat("f", 0.8f);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(store.commits(), 2);
}

// Watches the disk itself rather than the commit counter. In SQLite's write-ahead mode a commit
// appends to the -wal file beside the database, so a log that keeps its size over 20 frames has
// had nothing added.
TEST_F(SettingsStoreFile, NoDiskWorkForAFrameWithoutChanges) {
  store.SetInt("i", 1);
  engine.Frame(1.0 / 60);
  const auto walSize = std::filesystem::file_size(path + "-wal");
  for (int i = 0; i < 20; i++) {
    store.SetInt("i", 1);
    engine.Frame(1.0 / 60);
  }
  EXPECT_EQ(std::filesystem::file_size(path + "-wal"), walSize);
  // The counter-check: a real change does make the log grow, so the equal sizes above mean
  // something.
  store.SetInt("i", 2);
  engine.Frame(1.0 / 60);
  EXPECT_GT(std::filesystem::file_size(path + "-wal"), walSize);
}

// Frames append to the log, and SQLite's automatic checkpoint copies it back into the database
// file as it grows: the file alone (a copy without its log) comes to hold values of those frames.
TEST_F(SettingsStoreFile, TheLogIsCopiedIntoTheDatabaseFile) {
  constexpr int kFrames = 1500;  // well past the log length that starts a copy
  for (int i = 1; i <= kFrames; i++) {
    // The value differs in each frame, so each of the 1500 frames has something to commit and adds
    // to the log.
    store.SetInt("frame", i);
    engine.Frame(1.0 / 60);
  }
  const std::string alone = dir.file("alone.db");
  // Only the database file is copied, not its -wal. What the second store finds must therefore
  // have been copied out of the log already, while the first store was still open.
  WriteBytes(alone, ReadBytes(path));
  Engine other;
  auto& look = other.module<SettingsStore>();
  // With both options off, a missing or unreadable copy makes Open fail here, instead of being
  // replaced by a new empty store that would blame the checkpoint.
  ASSERT_TRUE(look.Open(alone, nullptr, {.create = false, .moveAsideUnreadable = false}));
  // The exact frame depends on when the last copy ran, so only the range 1 to 1500 is checked. An
  // absent key reads 0 and fails.
  EXPECT_GT(look.GetInt("frame"), 0) << "the database file never got the log's frames";
  EXPECT_LE(look.GetInt("frame"), kFrames);
}

TEST_F(SettingsStoreFile, ChangesOfAFrameAreCommittedTogetherAtItsEnd) {
  engine.CreateObject("Counter")->AddComponent<StoreTestCounter>();
  engine.Frame(1.0 / 60);
  EXPECT_EQ(store.commits(), 1);  // its writes and erases, one transaction
  engine.Frame(1.0 / 60);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(store.commits(), 3);  // one a frame
  auto values = Reopen(path);
  // After three frames the counter has written 3, its double 6 and the text "3". The three agree
  // because each frame's changes go in as one transaction.
  EXPECT_EQ(values.at("frame"), StoreValue(3));
  EXPECT_EQ(values.at("twice"), StoreValue(6));
  EXPECT_EQ(values.at("text"), StoreValue(std::string("3")));

  // Before the end of a frame, the file does not have the new values yet.
  store.SetInt("frame", 100);
  store.SetInt("twice", 200);
  EXPECT_EQ(Reopen(path).at("frame"), StoreValue(3));
  // Flush commits at once, without waiting for the frame's end, and counts as a commit like the
  // others: 3 + 1 = 4.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(Reopen(path).at("frame"), StoreValue(100));
  EXPECT_EQ(store.commits(), 4);
}

// Any number of keys in one frame, with deletions and unchanged writes among them: the file
// ends up as the store is in memory.
TEST_F(SettingsStoreFile, AFrameOfManyChangesIsWrittenWhole) {
  for (int i = 0; i < 20; i++) store.SetInt("old" + std::to_string(i), i);
  engine.Frame(1.0 / 60);
  // Batch sizes from a single key to 40, with 15, 16 and 17 side by side. In the round of 17, k0
  // becomes the int 1700, k1 the float 17.125 and k2 the text "17".
  for (int changes : {1, 15, 16, 17, 40}) {
    SCOPED_TRACE(changes);
    for (int i = 0; i < changes; i++) {
      const std::string key = "k" + std::to_string(i);
      if (i % 3 == 0) store.SetInt(key, changes * 100 + i);
      if (i % 3 == 1) store.SetFloat(key, changes + i / 8.0f);
      if (i % 3 == 2) store.SetString(key, std::to_string(changes));
      // A key erased in one round returns in the next: old15 goes at the end of the round of 15
      // and is written again at i = 15 in the round of 16. The last round erases old0, which it
      // has itself written twice just before.
      store.SetInt("old" + std::to_string(i % 20), i % 20);  // unchanged
    }
    store.DeleteKey("old" + std::to_string(changes % 20));
    engine.Frame(1.0 / 60);
    // Compares the whole maps, so a leftover row, a missing one or a wrong kind shows as well as a
    // wrong value.
    EXPECT_EQ(Reopen(path), store.values());
  }
}

TEST_F(SettingsStoreFile, EraseAllRemovesEveryKey) {
  store.SetFloat("Money", 10);
  store.SetInt("Car0", 1);
  engine.Frame(1.0 / 60);
  // The erase is seen by the getters at once, though the file still has both rows until the frame
  // ends.
  store.DeleteAll();
  EXPECT_EQ(store.size(), 0u);
  EXPECT_FALSE(store.HasKey("Money"));
  EXPECT_EQ(store.GetFloat("Money"), 0.0f);
  store.SetFloat("Money", 50);  // written again within the frame of the erase
  // The erase and the write after it go into one commit and must keep their order: Car0
  // disappears, while Money ends at 50 rather than being erased with the rest.
  engine.Frame(1.0 / 60);
  EXPECT_EQ(store.commits(), 2);
  auto values = Reopen(path);
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(values.at("Money"), StoreValue(50.0f));

  store.DeleteAll();
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Reopen(path).empty());
  store.DeleteAll();  // nothing left to erase: no commit
  engine.Frame(1.0 / 60);
  // The first frame, the erase with its new write, and the second erase make three; erasing the
  // empty store added none.
  EXPECT_EQ(store.commits(), 3);
}

TEST_F(SettingsStoreFile, DeleteKeyRemovesOneKey) {
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  engine.Frame(1.0 / 60);
  store.DeleteKey("a");
  engine.Frame(1.0 / 60);
  auto values = Reopen(path);
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(values.count("b"), 1u);
}

TEST(SettingsStore, OddKeysAndTextsAreKeptExactly) {
  TempDir dir;
  const std::string path = dir.file("s.db");
  // Texts that would break a store that pasted keys into its SQL, matched them as patterns or
  // trimmed them. The one with a nul inside is built with its length of 10, since a plain literal
  // would end at the nul after three characters.
  const std::vector<std::string> keys = {
      "it's",  "\"quoted\"", "a'); DROP TABLE settings; --", "Crate (1)", "with space ", " ", "%_*",
      "ünïcødé ключ 鍵", "line\nbreak", "tab\there", std::string("nul\0inside", 10), "\\back\\slash", "?1",
      std::string(1000, 'k')};
  {
    Engine engine;
    auto& store = engine.module<SettingsStore>();
    ASSERT_TRUE(store.Open(path));
    int n = 0;
    // Each value repeats its key and adds a running number, so two keys that got mixed up would
    // show in the values.
    for (const auto& k : keys) store.SetString(k, k + "=" + std::to_string(n++));
    engine.Frame(1.0 / 60);
  }
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(path));
  // No two keys fell together, as could happen if one were cut short or trimmed on the way.
  EXPECT_EQ(store.size(), keys.size());
  int n = 0;
  for (const auto& k : keys) EXPECT_EQ(store.GetString(k), k + "=" + std::to_string(n++)) << k;
}

TEST(SettingsStore, IntsAndFloatsKeepTheirExactValues) {
  TempDir dir;
  const std::string path = dir.file("s.db");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  {
    Engine engine;
    auto& store = engine.module<SettingsStore>();
    ASSERT_TRUE(store.Open(path));
    store.SetInt("min", INT32_MIN);
    store.SetInt("max", INT32_MAX);
    store.SetFloat("tenth", 0.1f);
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("big", std::numeric_limits<float>::max());
    store.SetFloat("inf", std::numeric_limits<float>::infinity());
    store.SetFloat("negzero", -0.0f);
    store.SetFloat("nan", nan);
    engine.Frame(1.0 / 60);
    // NaN never equals itself, so a plain == would see a change here and commit in every frame
    // that sets it. The count of 1 below shows that the store compares it otherwise.
    store.SetFloat("nan", nan);  // NaN is the same NaN: no change
    engine.Frame(1.0 / 60);
    EXPECT_EQ(store.commits(), 1);
  }
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.GetInt("min"), INT32_MIN);
  EXPECT_EQ(store.GetInt("max"), INT32_MAX);
  EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.GetFloat("big"), std::numeric_limits<float>::max());
  EXPECT_EQ(store.GetFloat("inf"), std::numeric_limits<float>::infinity());
  // -0.0 == 0.0 holds, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(store.GetFloat("negzero")));
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
}

TEST(SettingsStore, AsJsonEveryKeyWithItsTypeAndShortestValue) {
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(""));
  store.SetFloat("MusicVolume", 0.7f);
  store.SetInt("Graphics", 1);
  store.SetString("CurrentItemName", "Box \"A\"");
  // The keys come out sorted, whatever the order of writing. The float 0.7f prints as 0.7, the
  // shortest text that reads back as the same float, not as its double value 0.69999998...
  EXPECT_EQ(StoreToJson(store).dump(),
            R"({"CurrentItemName":{"type":"text","value":"Box \"A\""},)"
            R"("Graphics":{"type":"int","value":1},"MusicVolume":{"type":"float","value":0.7}})");
  store.DeleteAll();
  EXPECT_EQ(StoreToJson(store).dump(), "{}");
}

// ---------------------------------------------------------------- files that are not a store

class UnreadableFile : public ::testing::TestWithParam<std::string> {};

// Runs SQL through SQLite directly, past the store's own code. The file is made if it is missing,
// and an existing store is changed in place. A failed ASSERT returns only from this helper: it
// marks the test as failed, but the caller goes on.
void MakeOtherDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// Makes a proper store with the single value Money = 50. The engine ends with the function, so
// callers can read or change the file's bytes with no store still open on it.
void MakeStoreWithMoney(const std::string& path) {
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(path));
  store.SetFloat("Money", 50);
  store.Flush();
}

// This game's store, then shaped by another program's SQL.
void MakeShapedStore(const std::string& path, const char* sql) {
  // The store must come first: the SQL refers to its settings table.
  MakeStoreWithMoney(path);
  MakeOtherDatabase(path, sql);
}

// Makes a file of that sort at the path.
void MakeUnreadable(const std::string& kind, const std::string& path) {
  // Each branch makes one kind of file that Open must not take as its own. This trigger would drop
  // Hunger as soon as it was saved, with no error; the test saves a Hunger of 80 later, so a store
  // that kept this file would be caught.
  if (kind == "trigger") {
    MakeShapedStore(path, "CREATE TRIGGER t AFTER INSERT ON settings BEGIN DELETE FROM settings WHERE key = 'Hunger'; END;");
  } else if (kind == "trigger-that-raises") {
    // Here each insert is aborted, so a store that accepted the file could never save a new value.
    MakeShapedStore(path, "CREATE TRIGGER t BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;");
  } else if (kind == "unique-index-on-value") {
    // Two settings may well hold the same value. The test saves Hunger and Sanity both as 80,
    // which this index would refuse.
    MakeShapedStore(path, "CREATE UNIQUE INDEX v ON settings(value);");
  } else if (kind == "view") {
    // A view does not disturb reading or writing. The file is still moved aside, because its
    // schema is no longer exactly the store's.
    MakeShapedStore(path, "CREATE VIEW money AS SELECT value FROM settings WHERE key = 'Money';");
  } else if (kind == "other-table") {
    MakeShapedStore(path, "CREATE TABLE notes (text);");
  } else if (kind == "extra-column") {
    MakeShapedStore(path, "ALTER TABLE settings ADD COLUMN note TEXT;");
  } else if (kind == "table-without-its-checks") {
    // The game's id and version on a table of the same columns that takes any row.
    MakeOtherDatabase(path,
                      "PRAGMA application_id=1178817364; PRAGMA user_version=1;"
                      "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
                      "INSERT INTO settings VALUES ('Money', 'float', 50.0);");
  } else if (kind == "garbage") {
    // A fixed formula rather than random bytes, so a failure can be repeated. The bytes begin 0,
    // 138, which is not how an SQLite file begins.
    std::string bytes;
    for (int i = 0; i < 5000; i++) bytes += static_cast<char>((i * 7919) % 251);
    WriteBytes(path, bytes);
  } else if (kind == "text") {
    // 20 bytes, shorter than SQLite's 100-byte file header.
    WriteBytes(path, "Money=50\nHunger=100\n");
  } else if (kind == "other-database") {
    // A sound SQLite database, but without the application id and the table of this store.
    MakeOtherDatabase(path, "CREATE TABLE people (name TEXT); INSERT INTO people VALUES ('x');");
  } else if (kind == "same-table-name-wrong-columns") {
    MakeOtherDatabase(path, "CREATE TABLE settings (k, v); INSERT INTO settings VALUES ('Money', 5);");
  } else if (kind == "newer-schema") {
    // This store's own marks, with a schema version this build does not know.
    MakeOtherDatabase(path,
                      "PRAGMA application_id=1178817364; PRAGMA user_version=9;"
                      "CREATE TABLE settings (key TEXT PRIMARY KEY, type TEXT, value);");
  } else if (kind == "bad-row") {
    // The marks and the column names are right, but the row calls itself an int and holds text.
    // The value column has no declared type, so SQLite keeps 'fifty' as it is.
    MakeOtherDatabase(path,
                      "PRAGMA application_id=1178817364; PRAGMA user_version=1;"
                      "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                      "INSERT INTO settings VALUES ('Money', 'int', 'fifty');");
  } else if (kind == "float-too-big") {
    // A double no float can hold: read as one it would be infinity.
    MakeOtherDatabase(path,
                      "PRAGMA application_id=1178817364; PRAGMA user_version=1;"
                      "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                      "INSERT INTO settings VALUES ('Money', 'float', 1e300);");
  } else if (kind == "schema-format-byte") {
    MakeStoreWithMoney(path);
    std::string bytes = ReadBytes(path);
    bytes[47] = 9;  // the header's schema format number: 1 to 4 are known
    WriteBytes(path, bytes);
  } else if (kind == "damaged-store") {
    {
      Engine engine;
      auto& store = engine.module<SettingsStore>();
      ASSERT_TRUE(store.Open(path));
      // 3000 rows of 50 characters and more spread the table over many pages, so there is plenty
      // to damage beyond the start of the file.
      for (int i = 0; i < 3000; i++) store.SetString("key" + std::to_string(i), std::string(50, 'v'));
      store.Flush();
    }
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 20000u);
    // The first 4096 bytes, with the file header, stay as they were, so the file still begins like
    // a genuine store and the damage lies further in.
    for (size_t i = 4096; i < bytes.size(); i++) bytes[i] = static_cast<char>(i * 31);  // pages past the first
    WriteBytes(path, bytes);
  }
}

TEST_P(UnreadableFile, IsMovedAsideWithOneLogLineAndTheGameStartsEmpty) {
  TempDir dir;
  const std::string path = dir.file("settings.db");
  MakeUnreadable(GetParam(), path);
  // Taken before Open, to show further down that the file was renamed with its content untouched.
  const std::string before = ReadBytes(path);

  Engine engine;
  auto& store = engine.module<SettingsStore>();
  std::string error;
  ASSERT_TRUE(store.Open(path, &error)) << error;
  EXPECT_EQ(store.size(), 0u);
  EXPECT_FALSE(store.HasKey("Money"));
  // One line for the player or maintainer to find, and it must name the place the old file went
  // to.
  ASSERT_EQ(engine.log().lines().size(), 1u);
  const std::string moved = path + ".corrupt-1";
  EXPECT_NE(engine.log().lines()[0].find(moved), std::string::npos) << engine.log().lines()[0];
  EXPECT_EQ(ReadBytes(moved), before);  // kept as it was

  // The new store works and is what the next launch finds, every key of it.
  store.SetFloat("MusicVolume", 0.7f);
  // These keys are chosen to trip what some of the kinds carry: Hunger is what the trigger
  // deletes, and Hunger and Sanity share a value for the unique index. They are kept only if the
  // new file took over nothing of the old schema.
  store.SetFloat("Hunger", 80);
  store.SetFloat("Sanity", 80);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(store.saveError(), "");
  Engine next;
  auto& again = next.module<SettingsStore>();
  ASSERT_TRUE(again.Open(path));
  EXPECT_EQ(again.values(), store.values());
  EXPECT_EQ(again.GetFloat("MusicVolume"), 0.7f);
  // The new file is recognised as a store on the next launch; if it were not, it would be moved
  // aside too and logged.
  EXPECT_TRUE(next.log().lines().empty());
}

// The names must match the strings compared in MakeUnreadable: one that no branch knows makes no
// file, and the test then fails for want of a log line.
INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableFile,
                         ::testing::Values("garbage", "text", "other-database", "same-table-name-wrong-columns",
                                           "newer-schema", "bad-row", "float-too-big", "schema-format-byte",
                                           "damaged-store", "trigger", "trigger-that-raises",
                                           "unique-index-on-value", "view", "other-table", "extra-column",
                                           "table-without-its-checks"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "bad-row" becomes "bad_row".
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The schema exactly as every earlier build made it: the player's progress opens as it is.
TEST(SettingsStore, AStoreMadeByEarlierBuildsOpensAsItIs) {
  TempDir dir;
  const std::string path = dir.file("settings.db");
  // The page size is set before the switch to WAL because SQLite does not change it afterwards.
  // The application id and version are set in the same transaction as the table, so no file can
  // have one without the other.
  MakeOtherDatabase(path,
                    "PRAGMA page_size=1024; PRAGMA journal_mode=WAL;"
                    "BEGIN IMMEDIATE; PRAGMA application_id=1178817364; PRAGMA user_version=1;"
                    "CREATE TABLE IF NOT EXISTS settings ("
                    " key TEXT PRIMARY KEY NOT NULL,"
                    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'text')),"
                    " value CHECK (value IS NOT NULL OR type = 'float')"
                    ") WITHOUT ROWID; COMMIT;"
                    "INSERT INTO settings VALUES ('Money', 'float', 120.5), ('Car2', 'int', 1);");
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(path));
  // An empty log means that the file was opened in place and not moved aside.
  EXPECT_TRUE(engine.log().lines().empty()) << engine.log().lines()[0];
  EXPECT_EQ(store.values(), (std::map<std::string, StoreValue>{{"Car2", 1}, {"Money", 120.5f}}));
}

// One byte of the file's header changed, to any of a few values: the store opens with its value
// when SQLite still reads the file right, else the file is moved aside. It is never refused, which
// would keep the game from starting until someone deletes the file.
TEST(SettingsStore, ADamagedHeaderByteOpensOrIsMovedAside) {
  TempDir dir;
  const std::string original = dir.file("original.db");
  MakeStoreWithMoney(original);
  const std::string bytes = ReadBytes(original);
  // SQLite's header is the first 100 bytes of the file.
  for (size_t offset = 0; offset < 100; offset++) {
    // Each byte is tried as all zeros, all ones and with its lowest bit flipped, so that 0x53
    // becomes 0x52. A value the byte already has is skipped below.
    for (int value : {0x00, 0xff, bytes[offset] ^ 0x01}) {
      std::string damaged = bytes;
      damaged[offset] = static_cast<char>(value);
      if (damaged == bytes) continue;
      // The char may be negative, so the value is masked to 0..255 for the name, which keeps the
      // damaged files apart by offset and value.
      const std::string path = dir.file(std::to_string(offset) + "-" + std::to_string(value & 0xff) + ".db");
      WriteBytes(path, damaged);
      Engine engine;
      auto& store = engine.module<SettingsStore>();
      std::string error;
      ASSERT_TRUE(store.Open(path, &error)) << "byte " << offset << " = " << value << ": " << error;
      // The moved file tells which of the two outcomes took place: an empty store if it is there,
      // the old value of Money if not. An opened store with anything else in it is a failure.
      if (std::filesystem::exists(path + ".corrupt-1")) {
        EXPECT_EQ(store.size(), 0u) << "byte " << offset << " = " << value;
      } else {
        EXPECT_EQ(store.values(), (std::map<std::string, StoreValue>{{"Money", 50.0f}})) << "byte " << offset << " = " << value;
      }
    }
  }
}

TEST(SettingsStore, AMovedAsideFileNeverReplacesAnEarlierOne) {
  TempDir dir;
  const std::string path = dir.file("settings.db");
  WriteBytes(path + ".corrupt-1", "first");
  // Only a log bears the number 2, yet that number counts as taken: SQLite would take a file named
  // .corrupt-2 and this -wal beside it for a pair. So the new file gets 3.
  WriteBytes(path + ".corrupt-2-wal", "a log of another");
  WriteBytes(path, std::string(3000, 'x'));
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(ReadBytes(path + ".corrupt-1"), "first");
  EXPECT_EQ(ReadBytes(path + ".corrupt-2-wal"), "a log of another");
  EXPECT_EQ(ReadBytes(path + ".corrupt-3"), std::string(3000, 'x'));
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_NE(engine.log().lines()[0].find(path + ".corrupt-3"), std::string::npos);
}

// SQLite treats a file of zero length as a new database, so there is nothing to keep: no log line
// and no .corrupt-1.
TEST(SettingsStore, AnEmptyFileIsAFirstRun) {
  TempDir dir;
  const std::string path = dir.file("settings.db");
  WriteBytes(path, "");
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(path));
  EXPECT_TRUE(engine.log().lines().empty());
  EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
}

TEST(SettingsStore, WithoutMovingAsideAnUnreadableFileIsLeftAsItIs) {
  TempDir dir;
  const std::string path = dir.file("settings.db");
  WriteBytes(path, std::string(3000, 'x'));
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  std::string error;
  StoreOpenOptions options;
  // For callers that must not touch the player's file: Open fails, names the path in the error and
  // leaves the bytes alone.
  options.moveAsideUnreadable = false;
  EXPECT_FALSE(store.Open(path, &error, options));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(path), std::string(3000, 'x'));
  EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
}

TEST(SettingsStore, OpeningMakesTheFolder) {
  TempDir dir;
  // Neither a nor a/b exists yet, so Open has to make more than one level.
  const std::string path = dir.file("a/b/settings.db");
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(path));
  store.SetInt("x", 1);
  store.Flush();
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(SettingsStore, APathThatCannotBeAFileFails) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("folder"));
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  std::string error;
  EXPECT_FALSE(store.Open(dir.file("folder"), &error));
  EXPECT_FALSE(error.empty());
  // Moving aside is for files that cannot be read; a folder at the path stays where it is.
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));  // nothing moved
  WriteBytes(dir.file("plain"), "x");
  // Here a plain file stands where the folder should be, so the folder cannot be made.
  EXPECT_FALSE(store.Open(dir.file("plain/settings.db"), &error));
  EXPECT_FALSE(error.empty());
}

// Refused before SQLite opens it: through a link to /dev/null it would write its journal to
// /dev/null-journal, and on a pipe it would wait forever.
TEST(SettingsStore, APathToWhatIsNotARegularFileIsRefused) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.file("folder"));
  std::filesystem::create_symlink("/dev/null", dir.file("null"));
  std::filesystem::create_symlink(dir.file("pipe"), dir.file("to-pipe"));
  std::filesystem::create_symlink(dir.file("folder"), dir.file("to-folder"));
  // Looks outside the test's own folder, for the files SQLite would leave beside /dev/null. The
  // error_code form of exists does not throw if the look-up fails.
  auto besideNull = [] {
    std::error_code ec;
    return std::filesystem::exists("/dev/null-journal", ec) || std::filesystem::exists("/dev/null-wal", ec);
  };
  // Such a file may be there before the test, so the check at the end counts only if there was
  // none.
  const bool besideNullBefore = besideNull();
  for (const char* name : {"null", "pipe", "to-pipe", "to-folder"}) {
    Engine engine;
    auto& store = engine.module<SettingsStore>();
    std::string error;
    EXPECT_FALSE(store.Open(dir.file(name), &error)) << name;
    // The error names the path as it was given, not the target of the link.
    EXPECT_NE(error.find(dir.file(name) + " is not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(engine.log().lines().empty()) << name;  // refused, not moved aside
  }
  // The pipe is still a pipe and the link still leads to /dev/null: nothing was replaced by a new
  // store.
  EXPECT_EQ(std::filesystem::status(dir.file("pipe")).type(), std::filesystem::file_type::fifo);
  EXPECT_EQ(std::filesystem::read_symlink(dir.file("null")), "/dev/null");
  if (!besideNullBefore) {
    EXPECT_FALSE(besideNull());
  }
}

TEST(SettingsStore, WithoutCreateAMissingFileIsAnEmptyStoreAndStaysMissing) {
  TempDir dir;
  const std::string path = dir.file("none/settings.db");
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  StoreOpenOptions options;
  options.create = false;
  ASSERT_TRUE(store.Open(path, nullptr, options));
  EXPECT_EQ(store.size(), 0u);
  // Not even the folder is made, so merely looking at a store leaves no trace on the disk.
  EXPECT_FALSE(std::filesystem::exists(dir.file("none")));
}

TEST_F(SettingsStoreFile, AFailedCommitStaysPendingAndIsLoggedOnce) {
  store.SetInt("a", 1);
  engine.Frame(1.0 / 60);
  // Another connection holds the write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, before anything is written, so the store's
  // commits fail until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("a", 2);
  EXPECT_FALSE(store.Flush());
  // The second failure is still reported to the caller, but adds no log line; otherwise a lock
  // held for long would add one with each frame.
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(engine.log().lines().size(), 1u);
  EXPECT_EQ(store.GetInt("a"), 2);
  EXPECT_NE(store.saveError(), "");
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // Nothing was set again in between: the 2 was still pending from the failed commits, and a
  // success clears saveError.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.saveError(), "");
  EXPECT_EQ(Reopen(path).at("a"), StoreValue(2));
}

// A frame's commit does not wait for another program's write lock: it keeps its changes, and a
// later frame commits them once the lock is gone. (The other program lets go 200 ms after the
// frame starts: a commit that waited for it would go in within that frame.)
TEST_F(SettingsStoreFile, AFrameDoesNotWaitForAnotherProgramsLock) {
  store.SetInt("a", 1);
  engine.Frame(1.0 / 60);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The ASSERTs come before the thread starts, since leaving the test with the thread not joined
  // would end the process. From here to the join only the thread uses the other connection.
  std::thread letGo([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  store.SetInt("a", 2);
  // Both sorts of change are pending when the commit fails, an erase of a and a write of b. The
  // file must end with b alone, so neither may be lost.
  store.DeleteKey("a");
  store.SetInt("b", 3);
  engine.Frame(1.0 / 60);
  // Kept in a variable because the next frame's commit clears it.
  const std::string during = store.saveError();
  letGo.join();
  sqlite3_close(other);
  EXPECT_NE(during, "") << "the frame waited for the lock";
  EXPECT_EQ(store.commits(), 1);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(store.saveError(), "");
  EXPECT_EQ(store.commits(), 2);
  EXPECT_EQ(Reopen(path), (std::map<std::string, StoreValue>{{"b", 3}}));
}

// Another program may write the file between two frames' commits: the next commit goes in
// beside its rows, with no failure.
TEST_F(SettingsStoreFile, AnotherProgramsCommitBetweenFramesIsKept) {
  for (int frame = 1; frame <= 3; frame++) {
    store.SetInt("frame", frame);
    engine.Frame(1.0 / 60);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // From the second round on the row is already there, so a plain INSERT would fail on its key.
    const std::string insert = "INSERT OR REPLACE INTO settings VALUES ('other', 'int', " + std::to_string(frame) + ")";
    EXPECT_EQ(sqlite3_exec(other, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
  }
  store.SetInt("frame", 4);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(engine.log().lines().empty()) << engine.log().lines()[0];
  EXPECT_EQ(store.saveError(), "");
  const auto values = Reopen(path);
  EXPECT_EQ(values.at("frame"), StoreValue(4));
  // The last of the three rounds wrote 3. The store's own commit of frame = 4 came after it and
  // left the row alone.
  EXPECT_EQ(values.at("other"), StoreValue(3));
}

TEST(SettingsStore, DefaultPathFollowsXdgDataHomeElseHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // The texts are copied because setenv may invalidate what getenv returned. The old pointers
  // serve afterwards only to tell a variable that was set from one that was not.
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", "/data/x", 1);
  EXPECT_EQ(DefaultStorePath(), "/data/x/farecity/settings.db");
  setenv("XDG_DATA_HOME", "relative/x", 1);  // not absolute: ignored
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(DefaultStorePath(), "/home/someone/.local/share/farecity/settings.db");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultStorePath(), "/home/someone/.local/share/farecity/settings.db");
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(DefaultStorePath(), "/home/someone/.local/share/farecity/settings.db");
  // A variable that was not set before is removed rather than left empty, so later tests in this
  // process see the environment as it was.
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

}  // namespace
}  // namespace fc
