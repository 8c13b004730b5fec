// The keyboard as a person's stand-in for the on-screen controls, as the input map (Input::map())
// says; by default:
//   W A S D (and the arrow keys)  the axes' key pairs: push the on-screen joystick (the Joystick
//                                 on the object tagged "Joystick") to kWalkReach, a walk, and set
//                                 the "Horizontal" / "Vertical" axes in full (cars take them as
//                                 full throttle)
//   Left Shift (held)             the action Run: pushes the joystick all the way instead
//   Space                         the action Jump: the input button
//   Escape                        what the game set with SetEscape (its pause menu), else quits
//   a bound key                   presses the control of that name (Bind): a tap sends pointer
//                                 Down, Up and Click, as a finger's tap does, when the key goes
//                                 down; a hold sends Down when it goes down, Exit and Up when it
//                                 is let go
// The game binds its own buttons' keys. Keys come from the window and from input scripts alike
// (each calls OnKey), so a script's keys do the same headless as in a window.
//
// Depends on engine/core, engine/input.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputMap.h"

namespace fc {

class DesktopControls : public EngineModule {
 public:
  static constexpr ModuleOrder kOrder = ModuleOrder::DesktopControls;
  explicit DesktopControls(Engine& engine) : EngineModule(engine) {}
  static DesktopControls& Of(Engine& engine) { return engine.module<DesktopControls>(); }

  enum class Press { Tap, Hold };
  struct Binding {
    Key key;
    std::string control;
    Press press;
  };
  // Binds a key to the control of that name or path, for every engine (from the register lists).
  // Binding it again the same way does nothing; a key bound to two controls is a programming
  // error and throws std::logic_error.
  static void Bind(Key key, const std::string& control, Press press);
  static const std::vector<Binding>& bindings();
  // What Escape does, for every engine (the game's pause menu); unset, Escape quits.
  static void SetEscape(void (*action)(Engine&));

  // How far the direction keys push the joystick without Left Shift: past the dead zone, short
  // of the run a full push gives.
  static constexpr float kWalkReach = 0.6f;

  // A key went down or up (auto-repeats are not passed on).
  void OnKey(Key key, bool down);
  // Holds the joystick while a direction key is held, and lets it go once when the last one is
  // released.
  void OnInput() override { apply(); }
  // The direction the keys ask for, within the unit circle (the axes' value).
  Vec2 direction() const;
  // The joystick value the keys ask for: the direction at a walk's or a run's reach.
  Vec2 joystickValue() const { return direction() * (actionHeld(Action::Run) ? 1.0f : kWalkReach); }
  // A key of an axis is held.
  bool steering() const;

 private:
  const InputMap& map() const;
  bool actionHeld(Action action) const;
  float axisValue(Axis axis) const;  // 1 for a positive key held, -1 for a negative one, 0 for both
  void apply();
  void send(const std::string& control, Engine::Pointer kind);
  std::array<bool, kKeyCount> held_{};
  bool holding_ = false;
};

}  // namespace fc
