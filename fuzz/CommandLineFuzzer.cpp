// The command line: the words of one run, separated by NUL bytes (no argument can hold one).
// What parses is checked against the documented ranges and then run headless for at most two
// frames. Relative paths name files in a folder of its own, which holds a scene file and an
// input script; other paths are not run (nothing outside it is read: a device could block).
#include <cmath>

#include "fuzz/FuzzSupport.h"

using namespace fc;
using namespace fc::fuzz;

namespace {

// Moves a relative path into the folder; false for one that would leave it.
bool Inside(const FuzzFolder& folder, std::string& path) {
  if (path.empty()) return true;
  if (path[0] == '/' || path.find("..") != std::string::npos) return false;
  path = folder.Path(path);
  return true;
}

bool Prepare(const FuzzFolder& folder) {
  folder.Write("scene.json", R"({"objects": [{"name": "Box", "components": {"BoxCollider": {}}}]})");
  folder.Write("input.txt", "0 key down Space\n0.02 click Box\n");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder folder("cli");
  [[maybe_unused]] static bool prepared = Prepare(folder);
  std::vector<std::string> args = Split(Bytes(data, size), '\0');
  if (!args.empty() && args[0] == "store") return 0;  // the store tool has a target of its own
  Options o;
  try {
    o = ParseOptions(args);
  } catch (const UsageError& e) {
    Require(!e.message.empty(), "a usage error without a message");
    return 0;
  }
  Require(o.fps >= 0.001 && o.fps <= 1e6, "--fps out of range", std::to_string(o.fps));
  Require(!o.frames || *o.frames >= 0, "--frames below 0", o.frames ? std::to_string(*o.frames) : "");
  Require(!o.seconds || (std::isfinite(*o.seconds) && *o.seconds >= 0), "--seconds out of range");
  Require(o.width >= 1 && o.height >= 1 && o.width <= 16384 && o.height <= 16384, "a screen size out of range",
          std::to_string(o.width) + " x " + std::to_string(o.height));
  if (o.help || !Inside(folder, o.sceneFile) || !Inside(folder, o.input)) return 0;
  o.frames = std::min<long long>(o.frames.value_or(2), 2);
  CheckRun(RunHeadless(o, folder), folder);
  return 0;
}
