// The cost of the walking player's whole on-foot stack (input, controller with all its probes,
// state, movement sounds, slide, climb, camera look and the character mover), measured in one run:
//
//   - one frame of the Playground scene with the player walking (in a circle, so it never meets
//     a wall), as a ratio to the bare frame of an empty scene;
//   - N walking players in one scene, each with the full stack, as microseconds per player per
//     frame, for N = 100 and 1,000 (linear cost: the same figure at every N; 1,000 is kept "not
//     worse" than Godot's, by bench/frame_vs_peers.sh);
//   - loading the scene of 1,000 walkers, as microseconds per player;
//   - the process's resident memory while the empty scene and the scene of 1,000 walkers run
//     (after their second of warm-up: what loading freed has gone back to the system by then).
//
//   build-*/player_bench        (--benchmark_filter=... as usual)
//
// Compare with bench-peer/bullet_floor.cpp (the bare Bullet queries of one walker) and the Godot
// peer of bench-peer/README.md, run in the same session.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/IterationTimes.h"
#include "engine/core/Engine.h"
#include "engine/ui/Joystick.h"
#include "game/player/PlayerController.h"
#include "bench/BenchMain.h"

namespace fc {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kFrames = 600;  // every benchmark runs this many frames, after a second of warm-up

// Resident memory now, in KB (the process's resident pages).
long ResidentKilobytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
std::map<std::string, long> residentWhileRunning;  // KB, by scene

Json ReadPlayground() { return SceneLoader::ReadFile(std::string(FARECITY_SOURCE_DIR) + "/scenes/Playground.json"); }

void PushJoystick(Engine& engine, float x, float y) {
  if (GameObject* stick = engine.FindWithTag("Joystick"))
    if (Joystick* joystick = stick->GetComponent<Joystick>()) joystick->SetValue(x, y);
}

void BM_EmptySceneFrame(benchmark::State& state) {
  Engine engine;
  engine.LoadSceneNow(Json{{"name", "Empty"}, {"objects", Json::array()}}, "empty.json");
  for (int i = 0; i < 60; i++) engine.Frame(kFrame);
  residentWhileRunning["empty"] = ResidentKilobytes();
  for (auto _ : state) engine.Frame(kFrame);
}
BENCHMARK(BM_EmptySceneFrame)->Iterations(kFrames * 20)->Unit(benchmark::kMicrosecond);

void BM_PlaygroundFrame(benchmark::State& state) {
  Engine engine;
  engine.LoadSceneNow(ReadPlayground(), "Playground.json");
  Transform& player = engine.FindWithTag("Player")->transform();
  PushJoystick(engine, 0, 0.6f);  // walking
  for (int i = 0; i < 60; i++) engine.Frame(kFrame);
  for (auto _ : state) {
    player.Rotate(Vec3::up(), -1.5f);  // 90 degrees a second: a circle of radius 2.5
    engine.Frame(kFrame);
  }
  auto* controller = player.gameObject().GetComponent<PlayerController>();
  state.counters["speed"] = controller->xzPlayerVelocity;
}
BENCHMARK(BM_PlaygroundFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// N players on one floor, in rows 3 apart, all walking ahead on the one joystick.
Json Walkers(int n) {
  const int perRow = 100;
  const float spacing = 3;
  Json player = ReadPlayground()["objects"];
  Json base;
  for (const Json& o : player)
    if (o.value("tag", "") == "Player") base = o;
  Json scene = {{"name", "Walkers"}, {"objects", Json::array()}};
  float width = perRow * spacing, depth = (n / perRow + 1) * spacing + 60;
  scene["objects"].push_back({{"name", "Floor"},
                              {"position", {width / 2, -0.5, depth / 2 - 10}},
                              {"scale", {width + 20, 1, depth + 20}},
                              {"components", {{"BoxCollider", Json::object()}}}});
  scene["objects"].push_back(Json::parse(R"({"name": "Canvas", "children": [{"name": "Joystick", "tag": "Joystick",
    "components": {"RectTransform": {}, "Joystick": {}}}]})"));
  for (int i = 0; i < n; i++) {
    Json p = base;
    p["name"] = "Player" + std::to_string(i);
    p["position"] = {(i % perRow) * spacing, 1.08, (i / perRow) * spacing};
    p["components"]["MovementAudioManager"]["AudioSource"] = p["name"];
    scene["objects"].push_back(p);
  }
  return scene;
}

void BM_Walkers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  engine.LoadSceneNow(Walkers(n), "walkers.json");
  PushJoystick(engine, 0, 0.6f);
  for (int i = 0; i < 60; i++) engine.Frame(kFrame);
  residentWhileRunning[std::to_string(n) + " walkers"] = ResidentKilobytes();
  for (auto _ : state) engine.Frame(kFrame);
  state.counters["players"] = n;
  state.counters["us_per_player"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// A hundred walkers' frames take a tenth of a second in all, which one stall of a shared machine
// can double: the median of five runs.
BENCHMARK(BM_Walkers)->Arg(100)->Iterations(kFrames)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walkers)->Arg(1000)->Iterations(kFrames / 2)->Unit(benchmark::kMillisecond);

// Loading the N-walker scene, objects built, references found, Awake and OnEnable run.
void BM_LoadWalkers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Json scene = Walkers(n);
  for (auto _ : state) {
    auto engine = std::make_unique<Engine>();
    engine->LoadSceneNow(scene, "walkers.json");
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadWalkers)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fc

int main(int argc, char** argv) {
  fc::RegisterBenchTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  fc::IterationTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& s = reporter.seconds;
  auto find = [&](const std::string& prefix) -> double {
    for (auto& [name, t] : s)
      if (name.rfind(prefix, 0) == 0) return t;
    return 0;
  };
  double empty = find("BM_EmptySceneFrame"), playground = find("BM_PlaygroundFrame");
  if (empty > 0 && playground > 0)
    std::printf("Playground frame with the player walking: %.1f us = %.1f x the empty scene's frame (%.2f us)\n",
                playground * 1e6, playground / empty, empty * 1e6);
  for (int n : {100, 1000}) {
    double t = find("BM_Walkers/" + std::to_string(n) + "/");
    if (t > 0) std::printf("%5d walking players: %.2f us per player per frame (%.2f ms a frame)\n", n, t * 1e6 / n, t * 1e3);
  }
  for (const auto& [scene, kb] : fc::residentWhileRunning) std::printf("resident while running, %s: %ld kB\n", scene.c_str(), kb);
  const double load1000 = find("BM_LoadWalkers/1000/");
  if (load1000 > 0)
    std::printf("loading the walkers' scene: %.1f us per player at 1,000 (%.0f ms)\n", load1000 * 1e6 / 1000, load1000 * 1e3);
  return 0;
}
