// A fixture for the game's behaviours: one engine with an empty store kept in memory, scenes
// written inline, and a clock of 60 frames a second. The process-wide state of the game (the
// job flags, the surviving singletons) is cleared before and after every test.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/store/SettingsStore.h"
#include "game/flow/SaveKeys.h"
#include "game/services/LoadingScreen.h"

namespace fc::gametest {

void ResetProcessState();

// Whether the object at that path is active itself; a missing one is not shown.
inline bool Shown(Engine& engine, const std::string& path) {
  GameObject* o = engine.FindByPath(path);
  return o && o->activeSelf();
}

// The game's scene files (scenes/*.json), in name order.
inline std::vector<std::string> SceneFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(DataPath("scenes")))
    if (entry.path().extension() == ".json") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Runs frames while the loading screen shows (ten seconds at most), then the frame that
// switches to its scene.
inline void FinishLoading(Engine& engine, double dt) {
  for (int i = 0; i < 600 && LoadingScreen::Of(engine).loading(); i++) engine.Frame(dt);
  engine.Frame(dt);
}

class GameTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60;

  void SetUp() override {
    ResetProcessState();
    ASSERT_TRUE(store().Open(":memory:"));
  }
  void TearDown() override { ResetProcessState(); }

  SettingsStore& store() { return engine.module<SettingsStore>(); }
  // Loads a scene written as JSON now (creation callbacks run; "before the first frame" ones
  // run in the next frame).
  void Load(const std::string& sceneJson) { engine.LoadSceneNow(Json::parse(sceneJson), "test.json"); }
  void Register(const std::string& name, const std::string& sceneJson) {
    engine.RegisterScene(name, Json::parse(sceneJson));
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) engine.Frame(kDt);
  }
  // Runs whole frames for that many seconds.
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kDt))); }
  void FinishLoading() { gametest::FinishLoading(engine, kDt); }
  // Runs frames until the clock reaches that time.
  void RunUntil(double time) {
    while (engine.time().time < time - 1e-6) Frames(1);
  }
  GameObject* Object(const std::string& path) { return engine.FindByPath(path); }
  template <class T>
  T* Get(const std::string& path) {
    GameObject* o = Object(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void Call(const std::string& path, const std::string& componentDotOperation, const Json& argument = Json()) {
    GameObject* o = Object(path);
    ASSERT_NE(o, nullptr) << path;
    std::string error;
    ASSERT_TRUE(engine.CallOperation(*o, componentDotOperation, argument, &error)) << error;
  }
  bool Shown(const std::string& path) { return gametest::Shown(engine, path); }
  // How many times that clip has been played.
  int Played(const std::string& clip) {
    int n = 0;
    for (const auto& s : AudioSystem::Of(engine).played()) n += s.clip == clip;
    return n;
  }
  bool Logged(const std::string& line) {
    for (const auto& l : engine.log().lines())
      if (l == line) return true;
    return false;
  }

  Engine engine;
};

}  // namespace fc::gametest
