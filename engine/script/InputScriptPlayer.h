// Plays an input script: in the input phase of each frame it applies, in order, every event
// whose time has come (time <= unscaled time since start), by running the action its verb's
// parser made (ScriptVerbs.h). The engine's own verbs (EngineVerbs.cpp):
//   - pointer events (down, up, leave, click) go to the control found by path, or else the first
//     active object of that name, as one scripted finger would: "down" sends Enter and Down,
//     "up" sends Up, then Click unless the finger left, then Exit; "leave" sends Exit; "click" is
//     "down" and "up" at once. A missing control writes a log line.
//   - joystick lines hold the on-screen joystick (the Joystick on the object tagged "Joystick",
//     else the first Joystick in the scene) at the value, every frame and across scene loads,
//     until the next joystick line; "joystick 0 0" lets it go.
//   - key, button, axis, mouse and touch lines go to Input (touches and the mouse then reach the
//     controls through PointerRouter); keys also reach DesktopControls, as the window's keys do,
//     so that a script plays the same run headless or in a window.
//   - call lines run an operation as a bound control would; a failure writes one log line.
//
// Depends on engine/core, engine/input, engine/ui.
#pragma once
#include <string>
#include <vector>

#include "engine/script/InputScript.h"
#include "engine/ui/Joystick.h"

namespace fc {

class InputScriptPlayer : public EngineModule {
 public:
  static constexpr ModuleOrder kOrder = ModuleOrder::InputScriptPlayer;
  explicit InputScriptPlayer(Engine& engine);
  static InputScriptPlayer& Of(Engine& engine) { return engine.module<InputScriptPlayer>(); }

  // Throws InputScriptError.
  void Load(const std::string& path) { Play(InputScript::ReadFile(path)); }
  void Play(InputScript script);
  bool finished() const { return next_ >= script_.events.size(); }
  size_t applied() const { return next_; }
  const InputScript& script() const { return script_; }
  // The joystick value the script holds, if it holds one.
  bool holdsJoystick() const { return holding_; }
  Vec2 heldJoystick() const { return held_; }
  // How many times the scene was searched for the joystick (for tests and benchmarks).
  long long joystickSearches() const { return joystickSearches_; }

  // For the verbs' actions, while a line plays:
  // writes "Input script FILE:LINE: what" to the log;
  void note(const std::string& what);
  // the scripted finger on a control;
  enum class Pointing { Down, Up, Leave, Click };
  void Point(const std::string& control, Pointing pointing);
  // holds the joystick at (x, y) from now on, or lets it go at (0, 0).
  void HoldJoystick(Vec2 value);

  void OnInput() override;
  void OnSceneUnloaded() override {
    joystick_.reset();
    searchedInFrame_ = -1;  // the next scene's joystick is searched for at once
  }
  // "input": {"script": file, "events": n, "applied": n}
  void Report(Json& services) const override;

 private:
  bool forget(const GameObject* control);  // true if the scripted finger was down on it
  Joystick* findJoystick();

  InputScript script_;
  size_t next_ = 0;
  const ScriptEvent* playing_ = nullptr;
  bool holding_ = false;
  Vec2 held_;
  Ref<Joystick> joystick_;
  long long searchedInFrame_ = -1, joystickSearches_ = 0;
  std::vector<Ref<GameObject>> pressed_;  // controls the scripted finger is down on and over
};

}  // namespace fc
