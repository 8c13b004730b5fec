// Input state of the current frame: axes, buttons, keys, mouse and touches. The window, the
// on-screen controls and input scripts all write here; behaviours read it.
//
// Every write takes effect at once, so whatever writes during the input phase of a frame is
// seen by that frame's behaviours. "Went down / up this frame" and the mouse axes last until
// the end of the frame. A touch shows each phase for at least one frame: it is Began in the
// frame it lands, then Moved or Stationary, then Ended or Canceled, and it is gone in the frame
// after that. A change that would hide a phase not yet seen (a finger that lands and lifts
// between two frames) waits for the next frame.
//
// Depends on engine/core.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputMap.h"

namespace fc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* TouchPhaseName(TouchPhase phase);

struct Touch {
  int fingerId = 0;
  Vec2 position;       // pixels from the bottom-left corner
  Vec2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class Input : public EngineModule {
 public:
  static constexpr ModuleOrder kOrder = ModuleOrder::Input;
  explicit Input(Engine& engine) : EngineModule(engine) {}
  static Input& Of(Engine& engine) { return engine.module<Input>(); }

  // What makes the actions and axes (the keyboard stand-in reads it: DesktopControls).
  InputMap& map() { return map_; }
  const InputMap& map() const { return map_; }

  // Axes: held until changed, within -1..1; the mouse axes last one frame.
  float GetAxis(Axis axis) const;
  float GetAxisRaw(Axis axis) const { return GetAxis(axis); }
  void SetAxis(Axis axis, float value);
  // Buttons (actions): held, and went down / up this frame.
  bool GetButton(Action action) const { return buttons_[index(action)] & kHeld; }
  bool GetButtonDown(Action action) const { return buttons_[index(action)] & kDown; }
  bool GetButtonUp(Action action) const { return buttons_[index(action)] & kUp; }
  void SetButton(Action action, bool down) { press(buttons_[index(action)], down); }
  // Keys: held, and went down / up this frame.
  bool GetKey(Key key) const { return keys_[index(key)] & kHeld; }
  bool GetKeyDown(Key key) const { return keys_[index(key)] & kDown; }
  bool GetKeyUp(Key key) const { return keys_[index(key)] & kUp; }
  void SetKey(Key key, bool down) { press(keys_[index(key)], down); }
  // For physics steps (FixedUpdate): the key went down since the previous step. A frame may run
  // no step or several; this sees each press in exactly one step, the first after it.
  bool GetKeyDownSinceStep(Key key) const { return keys_[index(key)] & kDownSinceStep; }
  // Mouse buttons: 0 primary, 1 secondary, 2 middle.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  void SetMouseButton(int button, bool down);
  void AddMouseMove(float dx, float dy);  // into "Mouse X" / "Mouse Y" for this frame
  Vec2 mousePosition;                     // pixels from the bottom-left corner
  bool mouseInWindow = false;             // the pointer is over the window (it hovers a control)
  static constexpr float kMouseAxisPerPixel = 0.1f;  // the mouse axes per pixel of travel
  // Mouse-look: views that turn with the mouse count themselves in mouseLooks while enabled; with
  // one there, a click on the view (on no control) has the window capture the pointer
  // (pointerCaptured), and the mouse then moves the axes without a button held, until Escape.
  int mouseLooks = 0;
  bool pointerCaptured = false;

  // Touches of this frame, in finger order. A finger that ended or was cancelled is gone next frame.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* FindTouch(int fingerId) const;
  // Reports a finger: Began when it lands, Moved or Stationary while it rests, Ended or
  // Canceled when it lifts. The change since the finger's last position is its delta.
  void SetTouch(int fingerId, TouchPhase phase, Vec2 position);
  bool multiTouchEnabled = true;

  static constexpr Vec2 kDefaultScreenSize{1280, 720};
  // The largest screen side in pixels (--width, --height, a script's "screen" line): pixel counts
  // stay well inside an int once scaled, and a texture of it is what GL drivers take.
  static constexpr int kMostScreenPixels = 16384;
  Vec2 screenSize = kDefaultScreenSize;  // pixels; the rectangle of top-level controls

  void OnFixedStep(float dt) override;  // ends the presses since the previous step
  void OnEndOfFrame() override;         // clears the one-frame states, ages the touches

 private:
  static constexpr uint8_t kHeld = 1, kDown = 2, kUp = 4, kDownSinceStep = 8;
  template <class E>
  static constexpr size_t index(E e) {
    return static_cast<size_t>(e);
  }
  struct PendingTouch {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
  };
  template <class State>
  static void press(State& state, bool down) {
    if (down && !(state & kHeld)) state |= kHeld | kDown | kDownSinceStep;
    if (!down && (state & kHeld)) state = (state & ~kHeld) | kUp;
  }
  void applyTouch(int fingerId, TouchPhase phase, Vec2 position);

  InputMap map_ = InputMap::Defaults();
  std::array<float, kAxisCount> axes_{};                           // the mouse axes are mouseDx_, mouseDy_
  std::array<uint8_t, kActionCount> buttons_{};                    // kHeld | kDown | kUp | kDownSinceStep
  std::array<uint8_t, kKeyCount> keys_{};
  std::map<int, int> mouseButtons_;
  std::vector<Touch> touches_;
  std::vector<PendingTouch> pending_, applying_;
  float mouseDx_ = 0, mouseDy_ = 0;
};

}  // namespace fc
