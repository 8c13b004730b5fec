// The frames of the game's real scenes, headless, as the game runs them (the store, input, audio
// and navigation modules made as the run makes them, no input played): for each scene, the mean
// time of a frame over FRAMES frames after two seconds of warm-up.
//
//   build/scene_bench [FRAMES] [SCENE...]      (default: 1800 frames of GameScene and WorkScene)
//
// bench/scene_frames.sh runs two builds' scene_bench in turn and compares them.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace fc {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWarmUp = 120;

// Microseconds a frame, or a negative figure when the scene cannot run.
double MeanFrame(const std::string& scene, int frames, const fs::path& scratch) {
  Engine engine;
  for (const auto& entry : fs::directory_iterator(DataPath("scenes")))
    if (entry.path().extension() == ".json") engine.RegisterScene(entry.path().stem().string(), entry.path().string());
  if (!engine.HasScene(scene)) return -1;
  auto& store = engine.module<SettingsStore>();
  engine.module<Input>().screenSize = {1280, 720};
  engine.module<AudioSystem>();
  fs::remove(scratch / "store.db");
  if (!store.Open((scratch / "store.db").string())) return -1;
  engine.log().echo = false;
  engine.LoadSceneNow(scene);
  for (int i = 0; i < kWarmUp; i++) engine.Frame(kFrame);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; i++) engine.Frame(kFrame);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  store.Flush();
  return seconds * 1e6 / frames;
}

}  // namespace
}  // namespace fc

int main(int argc, char** argv) {
  fc::RegisterBenchTypes();
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1800;
  std::vector<std::string> scenes;
  for (int i = 2; i < argc; i++) scenes.push_back(argv[i]);
  if (scenes.empty()) scenes = {"GameScene", "WorkScene"};
  const fs::path scratch = fs::temp_directory_path() / ("scene_bench." + std::to_string(getpid()));
  fs::create_directories(scratch);
  // Built once, then read: the first run of a scene builds its navigation meshes.
  fc::NavMesh::SetCacheFolder((fs::temp_directory_path() / "scene_bench-navmesh").string());
  int status = 0;
  for (const std::string& scene : scenes) {
    const double us = fc::MeanFrame(scene, frames, scratch);
    if (us < 0) {
      std::fprintf(stderr, "scene_bench: cannot run %s\n", scene.c_str());
      status = 1;
      continue;
    }
    std::printf("%s: %.1f us a frame (mean of %d frames)\n", scene.c_str(), us, frames);
  }
  fs::remove_all(scratch);
  return status;
}
