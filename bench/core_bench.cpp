// The engine core's frame: the update of 10,000 components against a bare loop of 10,000
// virtual calls (a figure, not a goal: the game's scenes are far smaller, bench/scene_bench.cpp
// times them), and the allocations of a running frame (goal: none).
//
//   ./core_bench                       all of it
//   ./core_bench --benchmark_filter=Ratio
//
// BM_UpdateRatio times both in the same run, interleaved, and reports engine_us, bare_us, the
// ratio of their sums (mean_ratio) and the median of each frame's own ratio (ratio);
// BM_EngineFrame and BM_BareVirtualLoop time each alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "bench/BenchMain.h"

// Every allocation of this program, to show that a running frame makes none.
namespace {
std::atomic<long long> gAllocations{0};
}
__attribute__((noinline)) void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// The bare loop: objects behind base pointers, one virtual call each. Outside any anonymous
// namespace and not final, so that the compiler cannot see every override and turn the call
// into a direct one.
namespace fc::bare {
struct BareBase {
  virtual ~BareBase() = default;
  virtual void Update() = 0;
};
struct BareSpinner : BareBase {
  float angle = 0;
  void Update() override;
};
void BareSpinner::Update() { angle += 1.0f; }
}  // namespace fc::bare

namespace fc {
namespace {

using bare::BareBase;
using bare::BareSpinner;
constexpr int kComponents = 10000;

// The same work in both loops: one float added to per call.
class BenchSpinner : public Component {
  FC_COMPONENT(BenchSpinner, Component)
 public:
  float angle = 0;
  void Update() override { angle += 1.0f; }
};
void BenchSpinner::Bind(ClassBuilder<BenchSpinner>& c) { c.field("angle", &BenchSpinner::angle); }

// A component with a timed sequence and a repeating call, for the allocation count.
class BenchTicker : public Component {
  FC_COMPONENT(BenchTicker, Component)
 public:
  int ticks = 0;
  void Start() override {
    StartCoroutine(Loop());
    InvokeRepeating("TickOnceInAWhile", 0.05f, 0.05f);
  }
  void TickOnceInAWhile() { ticks++; }
  Task Loop() {
    for (;;) {
      co_await WaitForSeconds(0.1f);
      ticks++;
    }
  }
};
void BenchTicker::Bind(ClassBuilder<BenchTicker>& c) { c.op("TickOnceInAWhile", &BenchTicker::TickOnceInAWhile); }


// Made out of sight of the loop, so that the call stays a true virtual call.
__attribute__((noinline)) std::vector<std::unique_ptr<BareBase>> MakeBare(int n) {
  std::vector<std::unique_ptr<BareBase>> out;
  for (int i = 0; i < n; i++) out.push_back(std::make_unique<BareSpinner>());
  return out;
}

// On a cache line's start: where the linker happened to put it moved its time by a fifth from one
// build to the next.
__attribute__((noinline, aligned(64), optimize("no-devirtualize-speculatively"))) void BareLoop(
    const std::vector<std::unique_ptr<BareBase>>& objects) {
  for (const auto& o : objects) o->Update();
}

// A running scene of n objects with one spinning component each, past its first frames.
std::unique_ptr<Engine> MakeScene(int n) {
  auto engine = std::make_unique<Engine>();
  Json objects = Json::array();
  for (int i = 0; i < n; i++)
    objects.push_back({{"name", "Spinner" + std::to_string(i)}, {"components", {{"BenchSpinner", Json::object()}}}});
  engine->LoadSceneNow(Json{{"name", "Bench"}, {"objects", objects}}, "bench");
  for (int i = 0; i < 3; i++) engine->Frame(1.0 / 60);
  return engine;
}

void BM_EngineFrame(benchmark::State& state) {
  auto engine = MakeScene(kComponents);
  for (auto _ : state) engine->Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_BareVirtualLoop(benchmark::State& state) {
  auto objects = MakeBare(kComponents);
  for (auto _ : state) {
    BareLoop(objects);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_BareVirtualLoop)->Unit(benchmark::kMicrosecond);

// Both in one run, interleaved, so that the machine's state is the same for each.
void BM_UpdateRatio(benchmark::State& state) {
  // The bare objects first, from a fresh heap, so that they lie one after another as the
  // engine's pooled components do; made after the scene, they would fill the holes its loading
  // left, scattered differently from one build to the next.
  auto objects = MakeBare(kComponents);
  auto engine = MakeScene(kComponents);
  using Clock = std::chrono::steady_clock;
  double engineNs = 0, bareNs = 0;
  // Each pair's own ratio, and their median: on a shared machine a frame that another program
  // interrupts moves the sums, not the median.
  std::vector<double> ratios;
  ratios.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    auto t0 = Clock::now();
    engine->Frame(1.0 / 60);
    auto t1 = Clock::now();
    BareLoop(objects);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    const double e = std::chrono::duration<double, std::nano>(t1 - t0).count();
    const double b = std::chrono::duration<double, std::nano>(t2 - t1).count();
    engineNs += e;
    bareNs += b;
    ratios.push_back(e / b);
  }
  const double n = static_cast<double>(state.iterations());
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  state.counters["engine_us"] = engineNs / n / 1000;
  state.counters["bare_us"] = bareNs / n / 1000;
  state.counters["mean_ratio"] = engineNs / bareNs;
  state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
}
BENCHMARK(BM_UpdateRatio)->Unit(benchmark::kMicrosecond);

// Allocations per frame of a running scene: spinners, plus timed sequences and repeating calls.
void BM_FrameAllocations(benchmark::State& state) {
  auto engine = MakeScene(kComponents);
  for (int i = 0; i < 100; i++) engine->CreateObject("Ticker")->AddComponent<BenchTicker>();
  for (int i = 0; i < 3; i++) engine->Frame(1.0 / 60);
  const long long before = gAllocations.load();
  for (auto _ : state) engine->Frame(1.0 / 60);
  state.counters["allocs_per_frame"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["goal_allocs_per_frame"] = 0;
}
BENCHMARK(BM_FrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fc

int main(int argc, char** argv) {
  fc::RegisterComponents<fc::BenchSpinner>();  // scenes of the benchmark name it
  return fc::RunBenchmarks(argc, argv);
}
