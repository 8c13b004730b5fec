// Plays an input script: in the input phase of each frame it applies, in order, every event
// whose time has come (time <= unscaled time since start).
//   - pointer events (down, up, leave, click) go to the control found by path, or else the first
//     active object of that name, as one scripted finger would: "down" sends Enter and Down,
//     "up" sends Up, then Click unless the finger left, then Exit; "leave" sends Exit; "click" is
//     "down" and "up" at once. A missing control writes a log line.
//   - joystick lines hold the on-screen joystick (the Joystick on the object tagged "Joystick",
//     else the first Joystick in the scene) at the value, every frame and across scene loads,
//     until the next joystick line; "joystick 0 0" lets it go.
//   - key, button, axis, mouse and touch lines go to Input (touches and the mouse then reach the
//     controls through PointerRouter).
//   - call lines run an operation as a bound control would; a failure writes one log line.
//   - ad lines drive Advertising.
#pragma once
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/ui/Joystick.h"

namespace fc {

class InputScriptPlayer : public EngineModule {
 public:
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

  void OnInput() override;
  void OnSceneUnloaded() override { joystick_.reset(); }
  // "input": {"script": file, "events": n, "applied": n}
  void Report(Json& services) const override;

 private:
  void apply(const ScriptEvent& e);
  void pointer(const ScriptEvent& e);
  bool forget(const GameObject* control);  // true if the scripted finger was down on it
  Joystick* findJoystick();
  void note(const ScriptEvent& e, const std::string& what);

  InputScript script_;
  size_t next_ = 0;
  bool holding_ = false;
  Vec2 held_;
  Ref<Joystick> joystick_;
  std::vector<Ref<GameObject>> pressed_;  // controls the scripted finger is down on and over
};

}  // namespace fc
