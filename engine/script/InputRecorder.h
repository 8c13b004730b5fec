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
// The script is written to a file of its own beside the path and renamed onto it when the run
// ends whole (Close): a run refused or stopped early leaves the path as it was, and so does one
// whose writes failed (a full disk), which Close reports.
//
// Depends on engine/core.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/script/InputScript.h"

namespace fc {

class InputRecorder : public EngineModule {
 public:
  static constexpr ModuleOrder kOrder = ModuleOrder::InputRecorder;
  explicit InputRecorder(Engine& engine) : EngineModule(engine) {}
  ~InputRecorder() override;
  static InputRecorder* Find(const Engine& engine) { return engine.findModule<InputRecorder>(); }

  // Starts the script, with the run's start and seed. False, with a reason, if the file cannot
  // be written, if it is one of the files the run reads (`reads`: the script played, the scene
  // file), or if the start cannot be written as a script's word (a path holding a double quote or
  // a line break).
  bool Open(const std::string& path, uint64_t seed, const ScriptStart& start, const std::vector<std::string>& reads,
            std::string* error);
  bool recording() const { return file_ != nullptr && !writeError_; }
  // Before each frame: the frame's step, at the time the frame will reach.
  void Frame(double deltaTime);
  // An event, as a script line without its time ("key down W"), at this frame's time.
  void Event(const std::string& line);
  // An event's words, quoted where a word holds a space.
  void Event(const std::vector<std::string>& words);
  // Ends the script and puts it in place. False, with a reason, when a write failed: the path is
  // then left as it was.
  bool Close(std::string* error);

  void OnEndOfFrame() override { Flush(); }

 private:
  void Line(double time, const std::string& text);
  void Write(const std::string& text);
  void Flush();
  void Discard();
  std::FILE* file_ = nullptr;
  std::string path_, part_;  // where it goes, and the file it is written to until then
  int writeError_ = 0;       // the errno of a write that failed: nothing more is written, Close refuses
};

}  // namespace fc
