// Pedestrians, navigation meshes and routes, measured on the city of bench-peer/crowd_detour.cpp
// (a 400 x 400 m floor with 50 box buildings on a 10 x 10 grid of 40 m lots, the same boxes),
// with its settings: mesh cells of 0.3 m for walkers 0.6 m wide and 2 m tall, agents of radius
// 0.4 walking at 1.4 m/s with Detour's avoidance.
//
//   - Pedestrians/N: N pedestrians (NavMeshAgent + PeopleMove, four places each within 30 m of
//     where it starts) walking in one scene, as microseconds per pedestrian per frame, after 300
//     frames of warm-up and over 600, as crowd_detour counts them; also over the frame of the
//     empty city (CityFrame: its physics world and the engine's own round);
//   - the navigation mesh's build time for that city, for a district of the size of the work
//     scene (roads, raised sidewalks, buildings: the pedestrians' mesh and the navigator's road
//     mesh) and for WorkScene itself, as the scene's whole load with its meshes built anew, read
//     from the cache folder and kept in memory;
//   - the navigator's route query (NavMesh::FindPath) on the city's mesh, to a point within 30 m
//     and across the whole map, as Godot's get_simple_path is timed by bench-peer/nav_godot, and
//     the same queries through Detour's own search and string-pulling;
//   - a frame of WorkScene with its pedestrians walking and the car driving (WorkSceneFrame), as
//     a ratio to the frame of an empty scene (EmptyFrame).
//
//   build-*/nav_bench        (--benchmark_filter=... as usual; scripts/bench-nav.sh runs it with the peers)
#include <benchmark/benchmark.h>

#include <DetourNavMeshQuery.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "bench/IterationTimes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/services/CarController.h"
#include "bench/BenchMain.h"

namespace fc {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kWarm = 300, kFrames = 600;

Json Box(const std::string& name, int layer, Vec3 center, Vec3 size) {
  return {{"name", name},
          {"layer", layer},
          {"position", {center.x, center.y, center.z}},
          {"components", {{"BoxCollider", {{"size", {size.x, size.y, size.z}}}}}}};
}

// crowd_detour's city, box for box (the same generator and draws), and the pedestrians' surface.
Json City() {
  Json objects = Json::array({Box("Floor", 0, {200, -0.5f, 200}, {400, 1, 400})});
  std::mt19937 r(7);
  std::vector<int> lots(100);
  for (int i = 0; i < 100; i++) lots[i] = i;
  std::shuffle(lots.begin(), lots.end(), r);
  auto u = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(r); };
  for (int b = 0; b < 50; b++) {
    const int lot = lots[b];
    const float lx = (lot % 10) * 40.0f, lz = (lot / 10) * 40.0f;
    const float w = u(18, 30), d = u(18, 30), h = u(8, 40);
    const float x0 = lx + u(3, 40 - 3 - w), z0 = lz + u(3, 40 - 3 - d);
    objects.push_back(Box("Building" + std::to_string(b), 0, {x0 + w / 2, h / 2, z0 + d / 2}, {w, h, d}));
  }
  objects.push_back({{"name", "Sidewalks"},
                     {"components",
                      {{"NavMeshSurface",
                        {{"layers", 1}, {"agentRadius", 0.6}, {"agentHeight", 2}, {"maxSlope", 45}, {"stepHeight", 0.9}}}}}});
  return {{"name", "City"}, {"objects", objects}};
}

const NavMesh& CityMesh(const Engine& engine) { return *engine.FindObjectOfType<NavMeshSurface>()->mesh(); }

float Random01() {
  static std::mt19937 r(12345);
  return std::uniform_real_distribution<float>(0, 1)(r);
}

// The city with N pedestrians, each starting at a random point of the mesh with four places
// within 30 m of it, as crowd_detour's agents pick their targets.
Json CityWithPedestrians(int n) {
  Json scene = City();
  Engine probe;  // the bare city, to pick the places on its mesh (the scene's load reuses it)
  probe.LoadSceneNow(scene, "city.json");
  dtNavMeshQuery query;
  query.init(&CityMesh(probe).detour(), 2048);
  const dtQueryFilter& filter = CityMesh(probe).filter();
  auto point = [](const float* p) { return Json{p[0], p[1], p[2]}; };
  for (int i = 0; i < n; i++) {
    dtPolyRef start = 0, place = 0;
    float at[3], to[3];
    query.findRandomPoint(&filter, Random01, &start, at);
    Json walk = {{"totalTarget", 4}};
    for (int k = 1; k <= 4; k++) {
      query.findRandomPointAroundCircle(start, at, 30, &filter, Random01, &place, to);
      walk["target" + std::to_string(k)] = point(to);
    }
    scene["objects"].push_back(
        {{"name", "Pedestrian" + std::to_string(i)},
         {"position", point(at)},
         {"components",
          {{"NavMeshAgent", {{"speed", 1.4}, {"acceleration", 8}, {"radius", 0.4}}}, {"PeopleMove", walk}}}});
  }
  return scene;
}

// The same city with nobody in it: the frame the pedestrians' cost is counted above.
void BM_CityFrame(benchmark::State& state) {
  Engine engine;
  engine.LoadSceneNow(City(), "city.json");
  for (int i = 0; i < kWarm; i++) engine.Frame(kFrame);
  for (auto _ : state) engine.Frame(kFrame);
}
BENCHMARK(BM_CityFrame)->Iterations(kFrames * 10)->Unit(benchmark::kMicrosecond);

void BM_Pedestrians(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  engine.LoadSceneNow(CityWithPedestrians(n), "pedestrians.json");
  for (int i = 0; i < kWarm; i++) engine.Frame(kFrame);
  for (auto _ : state) engine.Frame(kFrame);
  state.counters["us_per_pedestrian"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Pedestrians)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// WorkScene as it plays: its pedestrians walking and, once the opening is over, the car driven
// round in wide circles on the throttle; beside it the frame of an empty scene.
void BM_EmptyFrame(benchmark::State& state) {
  Engine engine;
  engine.LoadSceneNow(Json{{"name", "Empty"}, {"objects", Json::array()}}, "empty.json");
  for (int i = 0; i < kWarm; i++) engine.Frame(kFrame);
  for (auto _ : state) engine.Frame(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Iterations(kFrames * 20)->Unit(benchmark::kMicrosecond);

void BM_WorkSceneFrame(benchmark::State& state) {
  Engine engine;
  engine.LoadSceneNow(SceneLoader::ReadFile(std::string(FARECITY_SOURCE_DIR) + "/scenes/WorkScene.json"), "WorkScene.json");
  Input& input = Input::Of(engine);
  // Up the road it stands on and back, four seconds each way, clear of the buildings at its end.
  long long frame = 0;
  auto drive = [&] {
    input.SetAxis(Axis::Vertical, (frame++ / 240) % 2 ? -0.6f : 0.6f);
    engine.Frame(kFrame);
  };
  for (int i = 0; i < 60 * 10; i++) engine.Frame(kFrame);  // the opening cutscene
  for (int i = 0; i < kWarm; i++) drive();
  const GameObject* car = engine.FindWithTag("Player");
  const CarController* controller = car ? car->GetComponent<CarController>() : nullptr;
  double speeds = 0;
  for (auto _ : state) {
    drive();
    speeds += controller ? controller->speed() : 0;
  }
  state.counters["car_mean_kmh"] = speeds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorkSceneFrame)->Iterations(kFrames * 2)->Unit(benchmark::kMicrosecond);

// A district of the work scene's size: 5 x 5 blocks of 40 m with roads 12 m wide between them
// (layer 8), a sidewalk 3 m wide and 0.15 m high round each block (layer 9) and four buildings
// on it (layer 10); the pedestrians walk the sidewalks, the navigator the roads.
Json District() {
  constexpr int kBlocks = 5;
  constexpr float kBlock = 40, kRoad = 12, kPitch = kBlock + kRoad, kSize = kBlocks * kPitch + kRoad;
  Json objects = Json::array();
  for (int i = 0; i <= kBlocks; i++) {
    const float middle = i * kPitch + kRoad / 2;
    objects.push_back(Box("RoadX" + std::to_string(i), 8, {kSize / 2, -0.5f, middle}, {kSize, 1, kRoad}));
    objects.push_back(Box("RoadZ" + std::to_string(i), 8, {middle, -0.5f, kSize / 2}, {kRoad, 1, kSize}));
  }
  for (int bx = 0; bx < kBlocks; bx++)
    for (int bz = 0; bz < kBlocks; bz++) {
      const float x = kRoad + bx * kPitch + kBlock / 2, z = kRoad + bz * kPitch + kBlock / 2;
      const std::string id = std::to_string(bx) + "_" + std::to_string(bz);
      objects.push_back(Box("Sidewalk" + id, 9, {x, 0.075f, z}, {kBlock, 0.15f, kBlock}));
      for (int k = 0; k < 4; k++) {
        const float dx = (k % 2 ? 1 : -1) * 9.0f, dz = (k / 2 ? 1 : -1) * 9.0f, h = 10.0f + 4 * ((bx + bz + k) % 5);
        objects.push_back(Box("Building" + id + "_" + std::to_string(k), 10, {x + dx, 0.15f + h / 2, z + dz}, {15, h, 15}));
      }
    }
  objects.push_back({{"name", "Sidewalks"},
                     {"components", {{"NavMeshSurface", {{"layers", (1 << 9) | (1 << 10)}, {"agentRadius", 0.3}}}}}});
  objects.push_back({{"name", "Navigator"}, {"components", {{"RouteNavigator", {{"roadLayers", 1 << 8}}}}}});
  return {{"name", "District"}, {"objects", objects}};
}

double MillisecondsToLoad(const Json& scene) {
  Engine engine;
  const auto start = std::chrono::steady_clock::now();
  engine.LoadSceneNow(scene, "scene.json");
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void PrintBuildTimes() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("fc-nav-bench-" + std::to_string(getpid()));
  NavMesh::SetCacheFolder(folder.string());
  const Json workScene = SceneLoader::ReadFile(std::string(FARECITY_SOURCE_DIR) + "/scenes/WorkScene.json");
  for (const auto& [name, scene] : {std::pair{"city (crowd_detour's)", City()}, std::pair{"work-scene district", District()},
                                    std::pair{"WorkScene", workScene}}) {
    fs::remove_all(folder);
    NavMesh::ClearCache();
    const double anew = MillisecondsToLoad(scene);
    NavMesh::ClearCache();
    const double fromFile = MillisecondsToLoad(scene), fromMemory = MillisecondsToLoad(scene);
    std::printf("navmesh %s: scene load with its meshes built %.1f ms, read from the cache folder %.1f ms, "
                "kept in memory %.1f ms\n", name, anew, fromFile, fromMemory);
  }
  NavMesh::SetCacheFolder("");
  fs::remove_all(folder);
}

// Route queries between random points of the city's mesh, as the navigator makes them, and the
// same queries through Detour's own search and string-pulling on the same mesh.
void PrintRouteQueries() {
  Engine engine;
  engine.LoadSceneNow(City(), "city.json");
  const NavMesh& mesh = CityMesh(engine);
  dtNavMeshQuery query;
  query.init(&mesh.detour(), 4096);
  std::vector<Vec3> route(256);
  std::vector<dtPolyRef> polys(4096);
  std::vector<float> straight(256 * 3);
  std::printf("route mesh: %d polygons\n", mesh.polygonCount());
  for (const auto& [label, within, count] : {std::tuple{"within 30 m", 30.0f, 4000}, std::tuple{"whole map", 0.0f, 4000}}) {
    double us = 0, detourUs = 0;
    int found = 0;
    for (int k = 0; k < count; k++) {
      dtPolyRef a = 0, b = 0;
      float from[3], to[3];
      query.findRandomPoint(&mesh.filter(), Random01, &a, from);
      if (within > 0)
        query.findRandomPointAroundCircle(a, from, within, &mesh.filter(), Random01, &b, to);
      else
        query.findRandomPoint(&mesh.filter(), Random01, &b, to);
      // Each way runs first half of the time: the second finds the mesh in the cache.
      auto ours = [&] {
        const auto start = std::chrono::steady_clock::now();
        found += mesh.FindPath({from[0], from[1], from[2]}, {to[0], to[1], to[2]}, route.data(), 256, 30) > 0;
        us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      };
      auto detours = [&] {
        const auto start = std::chrono::steady_clock::now();
        const float near[3] = {2, 4, 2};
        float onFrom[3], onTo[3];
        int n = 0, corners = 0;
        dtPolyRef s = 0, e = 0;
        query.findNearestPoly(from, near, &mesh.filter(), &s, onFrom);
        query.findNearestPoly(to, near, &mesh.filter(), &e, onTo);
        query.findPath(s, e, onFrom, onTo, &mesh.filter(), polys.data(), &n, 4096);
        query.findStraightPath(onFrom, onTo, polys.data(), n, straight.data(), nullptr, nullptr, &corners, 256);
        detourUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      };
      if (k % 2) {
        ours();
        detours();
      } else {
        detours();
        ours();
      }
    }
    std::printf("route query %s: %.2f us per query (found %d/%d); Detour's own search on this mesh %.2f us\n", label,
                us / count, found, count, detourUs / count);
  }
}

}  // namespace
}  // namespace fc

int main(int argc, char** argv) {
  fc::RegisterBenchTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  fc::PrintBuildTimes();
  fc::PrintRouteQueries();
  fc::IterationTimes reporter(benchmark::ConsoleReporter::OO_None);  // plain text: scripts/bench-nav.sh reads it
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  double city = 0, empty = 0, work = 0;
  for (const auto& [name, t] : reporter.seconds) {
    if (name.rfind("BM_CityFrame", 0) == 0) city = t;
    if (name.rfind("BM_EmptyFrame", 0) == 0) empty = t;
    if (name.rfind("BM_WorkSceneFrame", 0) == 0) work = t;
  }
  if (empty > 0 && work > 0)
    std::printf("workscene frame_us=%.1f empty_frame_us=%.2f ratio=%.0f\n", work * 1e6, empty * 1e6, work / empty);
  for (const auto& [name, t] : reporter.seconds) {
    const int n = std::atoi(name.c_str() + name.find('/') + 1);
    if (name.rfind("BM_Pedestrians/", 0) == 0 && n > 0)
      std::printf("pedestrians n=%d us_per_pedestrian=%.3f per_frame_ms=%.3f empty_city_frame_us=%.2f "
                  "us_per_pedestrian_over_the_empty_city=%.3f\n",
                  n, t * 1e6 / n, t * 1e3, city * 1e6, (t - city) * 1e6 / n);
  }
  return 0;
}
