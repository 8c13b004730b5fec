// Input scripts: scripted play, one event a line (docs/input-scripts.md).
//
//   0.0 joystick 0 1          # on-screen joystick held at (x, y) until changed
//   1.0 down JumpButton       # pointer on a control by name or path: down, up, leave, click
//   2.0 key down F            # keys; "button Jump down|up"; "axis Horizontal 1"
//   3.0 touch begin 1 900 300 # finger id, x, y; begin, move, stationary, end, cancel
//   3.0 mouse move 5 -2       # "mouse button 0 down|up"; "mouse position X Y"
//   4.0 call Canvas/Shop ShopManager.BuyButtonAccept [ARG]
//   5.0 ad rewarded ready     # "ad banner|interstitial|rewarded ready|unready", "ad complete|skip|close"
//
// Times are seconds of unscaled time; events of equal time keep their order.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace fc {

// A malformed script. The message names the file and line: "walk.txt:7: unknown event 'jumpp'".
struct InputScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScriptEvent {
  enum class Kind {
    Joystick,      // x, y
    PointerDown,   // target
    PointerUp,     // target
    PointerLeave,  // target
    Click,         // target
    Key,           // name, down
    Button,        // name, down
    Axis,          // name, x
    Touch,         // id, phase, x, y
    MouseMove,     // x, y
    MouseButton,   // id, down
    MousePosition, // x, y
    Call,          // target, name (Component.Operation), argument (hasArgument)
    AdReady,       // name (banner, interstitial, rewarded), down (ready)
    AdComplete,
    AdSkip,
    AdClose,
  };
  double time = 0;
  Kind kind = Kind::Joystick;
  int line = 0;
  std::string target, name, argument;
  bool hasArgument = false;
  bool down = false;
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;
};

struct InputScript {
  std::string source;  // file name, for messages
  std::vector<ScriptEvent> events;  // by time; equal times in the order written

  // Throws InputScriptError naming source and line.
  static InputScript Parse(const std::string& text, const std::string& source);
  static InputScript ReadFile(const std::string& path);
};

}  // namespace fc
