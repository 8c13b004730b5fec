// The settings store's cost in a frame: a frame whose end commits 10 changed settings, against
// a frame that writes the same 10 settings unchanged (no commit). Both run in one process on
// one file; "ratio" is changed / unchanged, measured side by side in BM_StoreFrameRatio. The
// game's own load (BM_StoreGameLoad): two meters drained every 3 s of 60 frames a second, for
// hours of play, and what its frames that commit cost against a frame's budget. And the cost
// per key of listing a large store (BM_StoreListPerKeyRatio).
//
//   build/store_bench                      (the argument: other components updated each frame)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "bench/BenchMain.h"

namespace fc {
namespace {

// Writes ten float settings in its Update: new values when `change` is set, else the same.
class StoreBenchWriter : public Component {
  FC_COMPONENT(StoreBenchWriter, Component)
 public:
  bool change = false;
  float next = 0;
  void Update() override {
    auto& store = engine().module<SettingsStore>();
    if (change) next += 1;
    for (int i = 0; i < 10; i++) store.SetFloat(kKeys[i], next + i);
  }
  static constexpr const char* kKeys[10] = {"Money",  "Hunger", "Sanity", "MusicVolume", "Bench4",
                                            "Bench5", "Bench6", "Bench7", "Bench8",      "Bench9"};
};
void StoreBenchWriter::Bind(ClassBuilder<StoreBenchWriter>& c) { c.field("change", &StoreBenchWriter::change); }

// Some other work in the frame, as a scene has.
class StoreBenchSpinner : public Component {
  FC_COMPONENT(StoreBenchSpinner, Component)
 public:
  float angle = 0;
  void Update() override { angle += 90 * time().deltaTime; }
};
void StoreBenchSpinner::Bind(ClassBuilder<StoreBenchSpinner>&) {}

// Drains "Hunger" and "Sanity" by a little every `period` frames, as the game's meters do.
class StoreBenchMeters : public Component {
  FC_COMPONENT(StoreBenchMeters, Component)
 public:
  int period = 180;
  int frame = 0;
  void Update() override {
    if (++frame % period != 0) return;
    auto& store = engine().module<SettingsStore>();
    store.SetFloat("Hunger", store.GetFloat("Hunger") - 0.5f);
    store.SetFloat("Sanity", store.GetFloat("Sanity") - 0.25f);
  }
};
void StoreBenchMeters::Bind(ClassBuilder<StoreBenchMeters>&) {}

struct Setup {
  std::string dir;
  Engine engine;
  StoreBenchWriter* writer = nullptr;
  explicit Setup(int others, bool withWriter = true) {
    std::string pattern = (std::filesystem::temp_directory_path() / "farecity-store-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    if (!engine.module<SettingsStore>().Open(dir + "/settings.db")) std::abort();
    if (withWriter) writer = engine.CreateObject("Writer")->AddComponent<StoreBenchWriter>();
    for (int i = 0; i < others; i++) engine.CreateObject("Spinner")->AddComponent<StoreBenchSpinner>();
    for (int i = 0; i < 100; i++) engine.Frame(1.0 / 60);  // warm: Start calls, the file's pages
  }
  ~Setup() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void Frames(benchmark::State& state, bool change) {
  Setup s(static_cast<int>(state.range(0)));
  s.writer->change = change;
  auto& store = s.engine.module<SettingsStore>();
  const long long commits = store.commits();
  for (auto _ : state) s.engine.Frame(1.0 / 60);
  state.counters["commits_per_frame"] =
      static_cast<double>(store.commits() - commits) / static_cast<double>(state.iterations());
}
void BM_FrameUnchangedSettings(benchmark::State& state) { Frames(state, false); }
void BM_FrameTenChangedSettings(benchmark::State& state) { Frames(state, true); }

// Both kinds of frame in turn, blocks of 64, timed apart: the ratio in one run.
void BM_StoreFrameRatio(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  using Clock = std::chrono::steady_clock;
  Clock::duration changed{}, unchanged{};
  long long frames = 0;
  for (auto _ : state) {
    for (bool change : {false, true}) {
      s.writer->change = change;
      auto t0 = Clock::now();
      for (int i = 0; i < 64; i++) s.engine.Frame(1.0 / 60);
      (change ? changed : unchanged) += Clock::now() - t0;
    }
    frames += 64;
  }
  auto us = [&](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / frames; };
  state.counters["unchanged_us"] = us(unchanged);
  state.counters["changed_us"] = us(changed);
  state.counters["ratio"] = us(changed) / us(unchanged);
}

// Hours of play at the game's load: a commit every 3 s (180 frames), 3,000 of them, which is
// past the log length at which the log is copied into the file several times. The real time
// between two commits is cut to 2 ms. Counters: the frames that commit, their median, 99th
// percentile and worst cost, how many took over 1 ms (a WAL checkpoint's flushes to the disk),
// the worst against the 16.7 ms of a frame at 60 a second, and the median frame that commits
// nothing.
void BM_StoreGameLoad(benchmark::State& state) {
  constexpr int kCommits = 3000, kPeriod = 180;
  using Clock = std::chrono::steady_clock;
  std::vector<double> committing, quiet;
  for (auto _ : state) {
    Setup s(0, false);
    auto& store = s.engine.module<SettingsStore>();
    store.SetFloat("Hunger", 100);
    store.SetFloat("Sanity", 100);
    s.engine.CreateObject("Meters")->AddComponent<StoreBenchMeters>()->period = kPeriod;
    s.engine.Frame(1.0 / 60);
    for (int frame = 0; frame < kCommits * kPeriod; frame++) {
      const long long before = store.commits();
      const auto t0 = Clock::now();
      s.engine.Frame(1.0 / 60);
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
      if (store.commits() != before) {
        committing.push_back(us);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      } else if (frame % 64 == 0) {
        quiet.push_back(us);
      }
    }
  }
  auto at = [](std::vector<double>& v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
  };
  state.counters["commits"] = static_cast<double>(committing.size());
  state.counters["commits_over_1ms"] =
      static_cast<double>(std::count_if(committing.begin(), committing.end(), [](double us) { return us > 1000; }));
  state.counters["commit_median_us"] = at(committing, 0.5);
  state.counters["commit_p99_us"] = at(committing, 0.99);
  state.counters["commit_worst_us"] = at(committing, 1.0);
  state.counters["worst_of_budget"] = at(committing, 1.0) / (1e6 / 60);
  state.counters["quiet_median_us"] = at(quiet, 0.5);
}

// Listing a large store (what `farecity store list` and the report do): the time per key for
// 100,000 keys against 10,000 keys, in turn in one run. Linear work keeps "per_key_ratio" near 1;
// a look-up that walks the keys already listed makes it near 10.
void BM_StoreListPerKeyRatio(benchmark::State& state) {
  Engine engine;
  SettingsStore small(engine), large(engine);
  for (int i = 0; i < 100000; i++) {
    std::string key = "Key" + std::to_string(i);
    if (i < 10000) small.SetInt(key, i);
    large.SetInt(key, i);
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration smallTime{}, largeTime{};
  size_t bytes = 0;
  for (auto _ : state) {
    for (SettingsStore* store : {&small, &large}) {
      auto t0 = Clock::now();
      bytes += StoreToJson(*store).dump().size();
      (store == &small ? smallTime : largeTime) += Clock::now() - t0;
    }
  }
  benchmark::DoNotOptimize(bytes);
  auto perKey = [&](Clock::duration d, double keys) {
    return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations()) / keys;
  };
  state.counters["small_us_per_key"] = perKey(smallTime, 10000);
  state.counters["large_us_per_key"] = perKey(largeTime, 100000);
  state.counters["per_key_ratio"] = perKey(largeTime, 100000) / perKey(smallTime, 10000);
}

BENCHMARK(BM_FrameUnchangedSettings)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTenChangedSettings)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFrameRatio)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreGameLoad)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreListPerKeyRatio)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fc

int main(int argc, char** argv) { return fc::RunBenchmarks(argc, argv); }
