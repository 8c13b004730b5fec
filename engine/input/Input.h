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
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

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
  explicit Input(Engine& engine) : EngineModule(engine) {}
  static Input& Of(Engine& engine) { return engine.module<Input>(); }

  // Axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y"): held until changed; the mouse axes last one frame.
  float GetAxis(const std::string& name) const;
  float GetAxisRaw(const std::string& name) const { return GetAxis(name); }
  void SetAxis(const std::string& name, float value);
  // Buttons ("Jump"): held, and went down / up this frame.
  bool GetButton(const std::string& name) const;
  bool GetButtonDown(const std::string& name) const;
  bool GetButtonUp(const std::string& name) const;
  void SetButton(const std::string& name, bool down);
  // Keys by name: "A".."Z", "Space", "LeftShift", "Escape", "Return", "Up", ... (see IsKeyName).
  bool GetKey(const std::string& key) const;
  bool GetKeyDown(const std::string& key) const;
  bool GetKeyUp(const std::string& key) const;
  void SetKey(const std::string& key, bool down);
  // For physics steps (FixedUpdate): the key went down since the previous step. A frame may run
  // no step or several; this sees each press in exactly one step, the first after it.
  bool GetKeyDownSinceStep(const std::string& key) const;
  static bool IsKeyName(const std::string& key);
  static const std::vector<std::string>& KeyNames();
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
  static constexpr int kHeld = 1, kDown = 2, kUp = 4, kDownSinceStep = 8;
  struct PendingTouch {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
  };
  static void press(int& state, bool down);
  void applyTouch(int fingerId, TouchPhase phase, Vec2 position);

  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, int, std::less<>> buttons_, keys_;  // kHeld | kDown | kUp
  std::map<int, int> mouseButtons_;
  std::vector<Touch> touches_;
  std::vector<PendingTouch> pending_, applying_;
  float mouseDx_ = 0, mouseDy_ = 0;
};

}  // namespace fc
