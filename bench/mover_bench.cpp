// N character movers on one floor, each making one Move and one Raycast per fixed step (and, in
// the second benchmark, the whole set of probes of the first-person controller: foot, thin and
// head sphere casts, the front ray and the move). Reports microseconds per mover per step, and
// the growth of that figure from 100 to 1,000 movers (linear cost: a growth near 1).
//
//   build-*/mover_bench                     (all sizes; --benchmark_filter=... as usual)
//
// Compare with the bare Bullet queries of bench-peer/bullet_floor.cpp, run in the same session.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "bench/BenchMain.h"

namespace fc {

// A walker that circles slowly (so the movers never meet) at 4 units per second with the
// controller's small downward push, and casts the controller's front ray.
class BenchWalker : public Component {
  FC_COMPONENT(BenchWalker, Component)
 public:
  bool fullProbes = false;
  float phase = 0;
  int hits = 0;
  void Awake() override {
    mover_ = GetComponent<CharacterMover>();
    physics_ = &engine().module<PhysicsWorld>();
  }
  void FixedUpdate() override {
    const float dt = time().deltaTime;
    phase += dt * 2;
    Vec3 p = transform().position();
    RaycastHit hit;
    if (fullProbes) {
      const float r = mover_->radius, skin = mover_->skinWidth, h = mover_->height;
      Vec3 foot = p - Vec3{0, h * 0.5f - r, 0};
      hits += physics_->SphereCast(foot, r, Vec3::down(), hit, 2 * skin, 1);
      hits += physics_->SphereCast(foot, 0.1f, Vec3::down(), hit, 4 * r, 1);
      hits += physics_->SphereCast(p, r, Vec3::up(), hit, 2 * (h + skin));
    }
    Vec3 dir{std::cos(phase), 0, std::sin(phase)};
    hits += physics_->Raycast(p, dir, hit, mover_->radius + 2 * mover_->skinWidth);
    mover_->Move(Vec3{dir.x * 4, -2, dir.z * 4} * dt);
  }

 private:
  CharacterMover* mover_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
};
void BenchWalker::Bind(ClassBuilder<BenchWalker>&) {}

namespace {

std::unique_ptr<Engine> MakeScene(int n, bool fullProbes) {
  auto e = std::make_unique<Engine>();
  GameObject* floor = e->CreateObject("Floor");
  floor->SetActive(false);
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {8000, 1, 8000};
  floor->SetActive(true);
  for (int i = 0; i < n; i++) {
    GameObject* o = e->CreateObject("Walker");
    o->SetActive(false);
    o->transform().SetPosition({(i % 40) * 3.0f, 1.08f, (i / 40) * 3.0f});
    o->AddComponent<CharacterMover>();
    o->AddComponent<BenchWalker>()->fullProbes = fullProbes;
    o->SetActive(true);
  }
  e->time().fixedDeltaTime = 1.0f / 60;
  for (int f = 0; f < 10; f++) e->Frame(1.0 / 60);  // settle onto the floor
  return e;
}

void Run(benchmark::State& state, bool fullProbes) {
  const int n = static_cast<int>(state.range(0));
  auto e = MakeScene(n, fullProbes);
  const PhysicsWorld::Stats before = e->module<PhysicsWorld>().stats();
  for (auto _ : state) e->Frame(1.0 / 60);  // one fixed step per frame
  const PhysicsWorld::Stats& after = e->module<PhysicsWorld>().stats();
  const double moves = static_cast<double>(state.iterations()) * n;
  state.counters["sweeps"] = static_cast<double>(after.sweeps - before.sweeps) / moves;
  state.counters["rays"] = static_cast<double>(after.rays - before.rays) / moves;
  state.counters["us_per_mover"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  int grounded = 0;
  for (CharacterMover* m : e->FindObjectsOfType<CharacterMover>()) grounded += m->isGrounded();
  state.counters["grounded"] = static_cast<double>(grounded) / n;
}

void BM_MoveAndRay(benchmark::State& state) { Run(state, false); }
void BM_ControllerProbes(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_MoveAndRay)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControllerProbes)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// N trigger volumes at one spot, all overlapping, that nothing moves: after the first step's
// enters, a step costs the same per trigger at every N (nothing is tested again).
void BM_StillTriggers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto e = std::make_unique<Engine>();
  Json objects = Json::array();
  for (int i = 0; i < n; i++)
    objects.push_back({{"name", "Zone" + std::to_string(i)},
                       {"position", {0.001 * i, 0, 0}},
                       {"components", {{"BoxCollider", {{"size", {4, 4, 4}}, {"isTrigger", true}}}}}});
  e->LoadSceneNow(Json{{"name", "Triggers"}, {"objects", objects}}, "triggers.json");
  for (int i = 0; i < 3; i++) e->Frame(0.02);
  for (auto _ : state) e->Frame(0.02);
  state.counters["us_per_trigger"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StillTriggers)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Prints the growth of the cost per mover (or trigger) after the usual table.
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      auto it = r.counters.find("us_per_mover");
      if (it == r.counters.end()) it = r.counters.find("us_per_trigger");
      if (it == r.counters.end() || r.run_type != Run::RT_Iteration) continue;
      std::string name = r.benchmark_name();
      std::string family = name.substr(0, name.find('/'));
      int n = std::stoi(name.substr(name.find('/') + 1));
      perMover_[family][n] = it->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [family, sizes] : perMover_) {
      std::printf("%s: microseconds per %s per step:", family.c_str(), family == "BM_StillTriggers" ? "trigger" : "mover");
      for (const auto& [n, us] : sizes) std::printf("  n=%d %.2f", n, us);
      auto at = [&](int n) { auto it = sizes.find(n); return it == sizes.end() ? 0.0 : it->second; };
      if (at(100) > 0 && at(1000) > 0) std::printf("  growth 100->1000 %.2fx", at(1000) / at(100));
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, std::map<int, double>> perMover_;
};

}  // namespace
}  // namespace fc

int main(int argc, char** argv) {
  fc::RegisterBenchTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  fc::GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
