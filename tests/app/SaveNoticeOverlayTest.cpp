#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>

#include "app/SaveNoticeOverlay.h"
#include "engine/render/ClearOfControls.h"
#include "tests/store/StoreTestSupport.h"

namespace fc {
namespace {

// The overlay over a store opened on a file of its own.
class SaveNoticeOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(store.Open(path)); }
  storetest::TempDir dir;
  const std::string path = dir.file("s.db");
  Engine engine;
  SettingsStore& store = engine.module<SettingsStore>();
  SaveNoticeOverlay overlay{engine};
};

TEST_F(SaveNoticeOverlayTest, ShowsWhileSavingFailsAndTakesNoPointer) {
  store.SetInt("a", 1);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(overlay.Notice(), "");

  // Another program holds the file's write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("a", 2);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(overlay.Notice(), "Progress cannot be saved (another program is using the file)");
  EXPECT_FALSE(overlay.modal());
  EXPECT_FALSE(overlay.PointerDown({1280, 720}, {640, 710}));

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(overlay.Notice(), "");
}

// The "Saved" mark shows for a moment after each commit, and not for a frame that commits
// nothing or whose commit fails.
TEST_F(SaveNoticeOverlayTest, MarksEachCommitForAMoment) {
  EXPECT_EQ(overlay.SavedMark(), 0.0f);
  auto frames = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); i++) {
      engine.Frame(1.0 / 60);
      overlay.SavedMark();  // looked at every frame, as the window draws it
    }
  };
  store.SetInt("a", 1);
  frames(1.0 / 60);
  EXPECT_EQ(overlay.SavedMark(), 1.0f);
  frames(0.5);
  EXPECT_EQ(overlay.SavedMark(), 1.0f);
  frames(0.5);
  EXPECT_GT(overlay.SavedMark(), 0.0f);  // fading
  EXPECT_LT(overlay.SavedMark(), 1.0f);
  frames(0.5);
  EXPECT_EQ(overlay.SavedMark(), 0.0f);
  store.SetInt("a", 1);  // unchanged: no commit
  frames(0.1);
  EXPECT_EQ(overlay.SavedMark(), 0.0f);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("a", 2);
  frames(0.1);
  EXPECT_EQ(overlay.SavedMark(), 0.0f);
  EXPECT_NE(overlay.Notice(), "");
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  frames(1.0 / 60);  // the kept change goes in
  EXPECT_EQ(overlay.SavedMark(), 1.0f);
  EXPECT_EQ(overlay.Notice(), "");
}

// The mark keeps clear of the controls: at the bottom centre on a bare screen, beside a button
// that lies there, above a bottom row that controls fill (a phone held upright).
TEST(SaveNoticeOverlayPlace, TheSavedMarkLiesOnNoControl) {
  struct Case {
    const char* what;
    std::vector<ScreenRectangle> controls;
    bool centred, atTheBottom;
  } cases[] = {
      {"no control", {}, true, true},
      {"a button under the centre", {{600, 0, 80, 100}}, false, true},
      {"a full bottom row", {{0, 0, 700, 120}, {700, 0, 580, 90}}, true, false},
  };
  const Vec2 screen{1280, 720};
  for (const Case& c : cases) {
    const Rect2 pill = SaveNoticeOverlay::SavedPlace(screen, c.controls);
    EXPECT_FALSE(MeetsAny(pill, c.controls)) << c.what;
    EXPECT_TRUE(pill.x >= 0 && pill.y >= 0 && pill.x + pill.w <= screen.x && pill.y + pill.h <= screen.y) << c.what;
    EXPECT_EQ(std::abs(pill.x + pill.w / 2 - screen.x / 2) < 0.5f, c.centred) << c.what;
    EXPECT_EQ(pill.y < 20, c.atTheBottom) << c.what;
  }
}

}  // namespace
}  // namespace fc
