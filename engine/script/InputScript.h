// Input scripts: scripted play, one event a line (docs/input-scripts.md).
//
//   0.0 joystick 0 1          # on-screen joystick held at (x, y) until changed
//   1.0 down JumpButton       # pointer on a control by name or path: down, up, leave, click
//   2.0 key down F            # keys; "button Jump down|up"; "axis Horizontal 1"
//   3.0 touch begin 1 900 300 # finger id, x, y; begin, move, stationary, end, cancel
//   3.0 mouse move 5 -2       # "mouse button 0 down|up"; "mouse position X Y"
//   4.0 call Canvas/Shop ShopManager.BuyButtonAccept [ARG]   # a point argument as X Y Z
//   6.0 set Spawner SpawnPassenger.timer 41   # a field, as the scene loader sets it
//   0 scene WorkScene; 0 seed 7; 0.016 frame 0.016; 0 screen 1280 720   # a recording's run settings
//
// and the verbs that services register (ScriptVerbs.h), such as "ad". Times are seconds of
// unscaled time; events of equal time keep their order.
//
// Depends on engine/core.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/script/ScriptVerbs.h"

namespace fc {

struct ScriptEvent {
  double time = 0;
  int line = 0;
  std::vector<std::string> words;  // as read, quotes taken off: the verb, then its words
  ScriptAction action;
};

// Where a recording started: a registered scene's name, or a scene file's path.
struct ScriptStart {
  std::string scene, sceneFile;
};

struct InputScript {
  std::string source;  // file name, for messages
  std::vector<ScriptEvent> events;  // by time; equal times in the order written

  // Throws InputScriptError naming source and line.
  static InputScript Parse(const std::string& text, const std::string& source);
  // A script file is a regular file of at most kMostScriptBytes.
  static InputScript ReadFile(const std::string& path);
  static constexpr size_t kMostScriptBytes = 16u << 20;

  // A recording's run settings (InputRecorder): the steps of its "frame" lines, in order, and the
  // seed of its "seed" line.
  std::vector<double> FrameSteps() const;
  std::optional<uint64_t> Seed() const;
  // Its "scene NAME" or "scene-file PATH" line; empty when it has none.
  ScriptStart Start() const;
  static std::optional<uint64_t> SeedOf(const std::string& word);
};

}  // namespace fc
