// The keyboard as a person's stand-in for the on-screen controls:
//   W A S D (and the arrow keys)  push the on-screen joystick (the Joystick on the object tagged
//                                 "Joystick") and set the "Horizontal" / "Vertical" axes
//   Space                         presses the jump button: pointer Down, then Up, to the object
//                                 named "JumpButton"; also the input button "Jump"
//   C                             presses the crouch button ("CrouchButton") the same way
//   Left Shift                    holds the sprint button ("SprintButton"): Down when pressed,
//                                 Exit and Up when let go
//   Escape                        quits
// It knows keys by their Input names only, so it works the same without a window.
#pragma once
#include <string>

#include "engine/core/Engine.h"

namespace fc {

class DesktopControls {
 public:
  // A key went down or up (auto-repeats are not passed on).
  void OnKey(Engine& engine, const std::string& key, bool down);
  // Once a frame after the keys: holds the joystick while a direction key is held, and lets it
  // go once when the last one is released.
  void Apply(Engine& engine);
  // The joystick value the direction keys ask for, within the unit circle.
  Vec2 direction() const;
  bool steering() const { return up_ || down_ || left_ || right_; }

 private:
  static void send(Engine& engine, const char* control, Engine::Pointer kind);
  bool up_ = false, down_ = false, left_ = false, right_ = false;
  bool w_ = false, a_ = false, s_ = false, d_ = false, arrowUp_ = false, arrowDown_ = false, arrowLeft_ = false,
       arrowRight_ = false;
  bool holding_ = false;
};

}  // namespace fc
