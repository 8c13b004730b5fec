// A process killed at any moment (SIGKILL) leaves the store as of its last completed frame: its
// writes and its erases all there, or all gone.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "tests/store/StoreTestSupport.h"

namespace fc {
namespace {

using storetest::StoreTestCounter;
using storetest::TempDir;

// The seed of the kill moments: FC_TEST_SEED when set, to replay a failed run's moments, else a
// fresh one. A failure prints it.
uint32_t KillSeed() {
  if (const char* given = std::getenv("FC_TEST_SEED")) return static_cast<uint32_t>(std::strtoul(given, nullptr, 10));
  return std::random_device{}();
}

TEST(StoreKill, AKilledRunLeavesTheStoreAsOfItsLastCompletedFrame) {
  TempDir dir;
  const std::string path = dir.file("settings.db");
  // The child tells the last frame it completed through memory shared with this process.
  auto* completed = static_cast<std::atomic<long long>*>(
      mmap(nullptr, sizeof(std::atomic<long long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(completed, MAP_FAILED);
  const uint32_t seed = KillSeed();
  SCOPED_TRACE("kill moments from seed " + std::to_string(seed) + " (replay with FC_TEST_SEED=" +
               std::to_string(seed) + ")");
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(20000, 150000);

  long long previous = 0;
  for (int run = 0; run < 8; run++) {
    completed->store(-1);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Engine engine;
      auto& store = engine.module<SettingsStore>();
      if (!store.Open(path)) _exit(3);
      engine.CreateObject("Counter")->AddComponent<StoreTestCounter>();
      completed->store(store.GetInt("frame"));
      for (;;) {
        engine.Frame(1.0 / 60);  // Update writes frame = n + 1; the end of the frame commits it
        completed->store(store.GetInt("frame"));
      }
    }
    // Wait until the child runs frames, then kill it at a random moment.
    auto start = std::chrono::steady_clock::now();
    while (completed->load() <= previous && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << status;
    const long long last = completed->load();

    Engine engine;
    auto& store = engine.module<SettingsStore>();
    ASSERT_TRUE(store.Open(path));
    EXPECT_TRUE(engine.log().lines().empty()) << engine.log().lines()[0];
    const int32_t frame = store.GetInt("frame");
    EXPECT_GT(frame, previous) << "run " << run;
    EXPECT_EQ(store.GetInt("twice"), 2 * frame) << "run " << run;
    EXPECT_EQ(store.GetString("text"), std::to_string(frame)) << "run " << run;
    // The frame's marks are all there and the erased ones all gone.
    for (int i = 0; i < StoreTestCounter::kMarks; i++) {
      EXPECT_EQ(store.GetInt(StoreTestCounter::Mark(frame, i)), frame) << "run " << run << ", mark " << i;
      EXPECT_FALSE(store.HasKey(StoreTestCounter::Mark(frame + 1, i))) << "run " << run << ", mark " << i;
    }
    // The frame it reported last, or the one after if it was killed between the commit and the report.
    EXPECT_TRUE(frame == last || frame == last + 1) << "run " << run << ": stored " << frame << ", completed " << last;
    previous = frame;
  }
  munmap(completed, sizeof(std::atomic<long long>));
}

}  // namespace
}  // namespace fc
