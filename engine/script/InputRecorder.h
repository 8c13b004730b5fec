// Records a run as an input script (farecity --record PATH): every input event the window or a
// played script applies, at the frame's unscaled time, and each frame's time step, so that
// `farecity --headless --input PATH` plays the same game again, frame for frame.
//
//   0 scene WorkScene         # where it started ("scene-file PATH" for a scene file)
//   0 seed 1234               # the run's seed
//   0 screen 1280 720         # the screen's size, and again whenever it changes
//   0.016 frame 0.016         # this frame's time step; its events follow it
//   0.016 key down W
//
// Times and steps are written in full (17 significant digits), so that the replay's clock adds
// up to the very same numbers and each event lands in the frame it was recorded in.
//
// Depends on engine/core.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/script/InputScript.h"

namespace fc {

class InputRecorder : public EngineModule {
 public:
  static constexpr ModuleOrder kOrder = ModuleOrder::InputRecorder;
  explicit InputRecorder(Engine& engine) : EngineModule(engine) {}
  static InputRecorder* Find(const Engine& engine) { return engine.findModule<InputRecorder>(); }

  // Starts the script, with the run's start and seed. False, with a reason, if the file cannot
  // be written.
  bool Open(const std::string& path, uint64_t seed, const ScriptStart& start, std::string* error);
  bool recording() const { return file_.is_open(); }
  // Before each frame: the frame's step, at the time the frame will reach.
  void Frame(double deltaTime);
  // An event, as a script line without its time ("key down W"), at this frame's time.
  void Event(const std::string& line);
  // An event's words, quoted where a word holds a space.
  void Event(const std::vector<std::string>& words);
  void Close();

  void OnEndOfFrame() override { file_.flush(); }

 private:
  void Line(double time, const std::string& text);
  std::ofstream file_;
};

}  // namespace fc
