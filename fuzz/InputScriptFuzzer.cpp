// Input scripts: read and checked, then played on the playground for two seconds and reported.
#include "fuzz/FuzzSupport.h"

using namespace fc;
using namespace fc::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder folder("input");
  Options options;
  options.scene = "Playground";
  options.input = folder.Write("input.txt", Bytes(data, size));
  options.fps = 20;
  options.frames = 40;
  options.seed = 1;
  options.report = "-";
  CheckRun(RunHeadless(options, folder), folder);
  return 0;
}
