// Helpers for the store's tests: a fresh folder per test, a relaunch's look at a file, files as
// bytes, a component that writes to the store every frame.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"

namespace fc::storetest {

// A new empty folder, removed with everything in it when the test ends.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "farecity-store-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A second, independent look at the file: a new engine and store, as a relaunch would see it.
inline std::map<std::string, StoreValue> Reopen(const std::string& path) {
  Engine engine;
  auto& store = engine.module<SettingsStore>();
  EXPECT_TRUE(store.Open(path));
  return store.values();
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Writes "frame" = n, "twice" = 2n and "text" = "n" on frame n, in its Update; and the marks of
// frame n ("mark<n % 2>:0" to ":7" = n), erasing those of the frame before, so that a frame
// both writes and erases keys.
class StoreTestCounter : public Component {
  FC_COMPONENT(StoreTestCounter, Component)
 public:
  static constexpr int kMarks = 8;
  static std::string Mark(int32_t frame, int i) { return "mark" + std::to_string(frame % 2) + ":" + std::to_string(i); }
  void Update() override {
    auto& store = engine().module<SettingsStore>();
    int32_t n = store.GetInt("frame") + 1;
    store.SetInt("frame", n);
    store.SetInt("twice", 2 * n);
    store.SetString("text", std::to_string(n));
    for (int i = 0; i < kMarks; i++) {
      store.DeleteKey(Mark(n + 1, i));
      store.SetInt(Mark(n, i), n);
    }
  }
};

}  // namespace fc::storetest
