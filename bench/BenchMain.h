// What every benchmark's main does first: the register lists, as the game's main calls them.
#pragma once
#include <benchmark/benchmark.h>

#include "engine/EngineTypes.h"
#include "game/GameTypes.h"

namespace fc {

inline void RegisterBenchTypes() {
  RegisterEngineTypes();
  RegisterGameTypes();
}

// The main of a benchmark with the console's own report.
inline int RunBenchmarks(int argc, char** argv) {
  RegisterBenchTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace fc
