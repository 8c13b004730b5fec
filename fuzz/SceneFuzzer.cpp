// Scene files: read, checked, built and run for a few frames, then torn down and reported.
// At exit it says how many inputs were JSON and how many loaded, to show how far mutants get.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "fuzz/SceneMutator.h"

using namespace fc;
using namespace fc::fuzz;

namespace {
struct Tally {
  long json = 0, loaded = 0;
  ~Tally() { std::fprintf(stderr, "stat::scene_inputs_json: %ld\nstat::scene_inputs_loaded: %ld\n", json, loaded); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder folder("scene");
  static Tally tally;
  if (nlohmann::json::accept(data, data + size)) tally.json++;
  Options options;
  options.sceneFile = folder.Write("scene.json", Bytes(data, size));
  options.frames = 3;
  options.seed = 1;
  options.report = "-";
  Outcome run = RunHeadless(options, folder);
  CheckRun(run, folder);
  if (run.status == 0) tally.loaded++;
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  return MutateScene(data, size, maxSize, seed);
}
