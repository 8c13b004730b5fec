// Runs the game: headless frame by frame, or in a window.
#pragma once
#include <chrono>
#include <iosfwd>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/script/InputScript.h"

namespace fc {

class InputRecorder;
class SettingsStore;
class Window;

// One run of the game in four steps: check what it reads, make the modules and load the first
// scene, run frames until the run is over, then write what it leaves behind. The first two return
// 0 or the exit status; a browser calls RunFrame from its animation frames.
class GameRun {
 public:
  GameRun(const Options& options, std::ostream& out, std::ostream& err);
  int CheckInputs();
  int MakeModules();
  bool RunFrame();  // false once the run is over (frames, seconds, the script's end, or quit)
  int Finish();

  Engine engine;

 private:
  using Clock = std::chrono::steady_clock;
  double WallStep();  // the time since the last frame, kept to the target frame rate

  const Options& o;
  std::ostream& out;
  std::ostream& err;
  InputScript script;
  std::string sceneFile, startName, startSource;
  Json startScene;
  uint64_t seed = 0;
  std::vector<double> steps;
  InputRecorder* recorder = nullptr;
  SettingsStore* store = nullptr;
  Window* window = nullptr;
  Clock::time_point last;
};

// Returns the process exit status: 0 after a run, 2 on bad input (nothing written to the store).
int RunGame(const Options& options, std::ostream& out, std::ostream& err);
// The folder with scenes/ and assets/: beside the executable when installed, else the source tree.
std::string FindDataRoot(const std::string& executablePath);

}  // namespace fc
