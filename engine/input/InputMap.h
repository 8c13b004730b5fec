// The keys, actions and axes of the game's input, and the map between them: which keys make an
// action (Jump: Space) and which key pairs and gamepad axis make an axis (Horizontal: A and D, Left
// and Right). Code names them by enum; their text names come in only where scene files and
// input scripts do. Each engine has one map (Input::map()), the defaults below until a
// player's rebinding or a gamepad changes it.
//
// Depends on engine/core.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

// Keys go by their place on the keyboard, so W A S D sit under the left hand on every layout.
enum class Key : uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Return, Escape, Tab, Backspace, Delete, LeftShift, RightShift, LeftControl, RightControl, LeftAlt,
  RightAlt, Up, Down, Left, Right,
  Count
};
inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
// "A".."Z", "0".."9", "F1".."F12", "Space", "Return", "Escape", "Tab", "Backspace", "Delete",
// "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "Up", "Down",
// "Left", "Right".
const char* KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

// What a player does, whatever presses it: an input button.
enum class Action : uint8_t { Jump, Run, Count };
inline constexpr size_t kActionCount = static_cast<size_t>(Action::Count);
const char* ActionName(Action action);  // "Jump", "Run"
std::optional<Action> ActionFromName(std::string_view name);

// -1..1, held until changed; the mouse axes last one frame.
enum class Axis : uint8_t { Horizontal, Vertical, MouseX, MouseY, Count };
inline constexpr size_t kAxisCount = static_cast<size_t>(Axis::Count);
const char* AxisName(Axis axis);  // "Horizontal", "Vertical", "Mouse X", "Mouse Y"
std::optional<Axis> AxisFromName(std::string_view name);

struct InputMap {
  struct KeyPair {
    Key negative, positive;
  };
  static constexpr int kNoGamepadAxis = -1;

  std::array<std::vector<Key>, kActionCount> actionKeys;
  std::array<std::vector<KeyPair>, kAxisCount> axisKeys;
  std::array<int, kAxisCount> gamepadAxis;  // SDL's game-controller axis, or kNoGamepadAxis

  // Space jumps, Left Shift runs; W A S D and the arrow keys steer; the left stick too.
  static InputMap Defaults();
  // The action the key makes, if any.
  std::optional<Action> actionOf(Key key) const;
  // Whether the key is one of an axis's pairs.
  bool steers(Key key) const;
};

}  // namespace fc
