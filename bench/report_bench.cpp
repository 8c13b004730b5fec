// The report of large inputs: many components of one kind on one object, and a chain of nested
// objects. Both should grow in proportion to their size (Google Benchmark fits the complexity:
// "BigO" near 1 N is linear, where a search per key or a path copied a level grew as N squared).
//
//   ./report_bench
#include <benchmark/benchmark.h>

#include "app/Report.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "bench/BenchMain.h"

namespace fc {
namespace {

// n audio sources on one object, described as the report describes it.
void BM_ReportManySourcesOnOneObject(benchmark::State& state) {
  Engine engine;
  GameObject* speaker = engine.CreateObject("Speaker");
  for (int64_t i = 0; i < state.range(0); i++) speaker->AddComponent<AudioSource>();
  for (auto _ : state) benchmark::DoNotOptimize(DescribeObject(*speaker));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReportManySourcesOnOneObject)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

// The path of the deepest object of a chain n deep.
void BM_PathOfADeepChain(benchmark::State& state) {
  Engine engine;
  GameObject* last = engine.CreateObject("Link");
  for (int64_t i = 1; i < state.range(0); i++) last = engine.CreateObject("Link", &last->transform());
  for (auto _ : state) benchmark::DoNotOptimize(ObjectPath(last));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PathOfADeepChain)->Arg(1000)->Arg(2000)->Arg(3000)->Arg(6000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fc

int main(int argc, char** argv) { return fc::RunBenchmarks(argc, argv); }
