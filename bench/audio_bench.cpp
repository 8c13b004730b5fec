// What sound sources cost against how many others play. N objects, each with a looping
// AudioSource that plays from the start:
//
//   - kept: every frame each source is asked whether it plays (as CarSound keeps a car's
//     engine sound), a tenth of them start their clip over, a tenth play a one-shot beside it
//     and a tenth stop and start again; then the frame ends;
//   - torn down: the scene of N playing sources goes, each source stopping on the way.
//
// Reports microseconds per source for both and the growth of that figure per tenfold N (a cost
// that does not depend on the other sources: near 1). Headless, as the benchmarks run: what a
// device adds is the mixing, on its own thread.
//
//   build/audio_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/IterationTimes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "bench/BenchMain.h"

namespace fc {
namespace {

constexpr double kFrame = 1.0 / 60;

std::unique_ptr<Engine> Speakers(int n) {
  Json objects = Json::array();
  for (int i = 0; i < n; i++)
    objects.push_back({{"name", "Speaker" + std::to_string(i)},
                       {"components", {{"AudioSource", {{"clip", "engine"}, {"loop", true}, {"playOnAwake", true}}}}}});
  auto e = std::make_unique<Engine>();
  e->LoadSceneNow(Json{{"name", "Speakers"}, {"objects", objects}}, "speakers");
  e->Frame(kFrame);
  return e;
}

void BM_KeptSources(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto e = Speakers(n);
  const std::vector<AudioSource*> sources = e->FindObjectsOfType<AudioSource>();
  long long frame = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < sources.size(); i++) {
      AudioSource& s = *sources[i];
      benchmark::DoNotOptimize(s.isPlaying());
      switch ((i + frame) % 10) {
        case 0: s.Play(); break;
        case 3: s.PlayOneShot("click"); break;
        case 6:
          s.Stop();
          s.Play();
          break;
        default: break;
      }
    }
    e->Frame(kFrame);
    frame++;
  }
  state.counters["us_per_source"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeptSources)->Arg(100)->Arg(1000)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptSources)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_TornDown(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto e = Speakers(n);
    state.ResumeTiming();
    e.reset();
  }
  state.counters["us_per_source"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TornDown)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fc

int main(int argc, char** argv) {
  fc::RegisterBenchTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  fc::IterationTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const char* what : {"BM_KeptSources", "BM_TornDown"}) {
    double perSource[3] = {};
    const int counts[3] = {100, 1000, 10000};
    for (int k = 0; k < 3; k++)
      for (const auto& [name, seconds] : reporter.seconds)
        if (name.rfind(std::string(what) + "/" + std::to_string(counts[k]) + "/", 0) == 0)
          perSource[k] = seconds * 1e6 / counts[k];
    std::printf("%s: microseconds per source:", what + 3);
    for (int k = 0; k < 3; k++) std::printf("  n=%d %.3f", counts[k], perSource[k]);
    if (perSource[0] > 0 && perSource[1] > 0 && perSource[2] > 0)
      std::printf("  growth 100->1000 %.2fx, 1000->10000 %.2fx", perSource[1] / perSource[0], perSource[2] / perSource[1]);
    std::printf("\n");
  }
  return 0;
}
