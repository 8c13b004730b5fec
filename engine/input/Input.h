// Input state of the current frame: axes, buttons, keys, mouse and touches. The window, the
// on-screen controls and input scripts all write here; behaviours read it.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace fc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // pixels from the bottom-left corner
  Vec2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class Input : public EngineModule {
 public:
  explicit Input(Engine& engine) : EngineModule(engine) {}

  // Axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y"): held until changed; the mouse axes last one frame.
  float GetAxis(const std::string& name) const;
  void SetAxis(const std::string& name, float value);
  // Buttons ("Jump"): held, and went down / up this frame.
  bool GetButton(const std::string& name) const;
  bool GetButtonDown(const std::string& name) const;
  bool GetButtonUp(const std::string& name) const;
  void SetButton(const std::string& name, bool down);
  // Keys by name: "A".."Z", "Space", "LeftShift", "Escape", "Return", "Up", ...
  bool GetKey(const std::string& key) const;
  bool GetKeyDown(const std::string& key) const;
  bool GetKeyUp(const std::string& key) const;
  void SetKey(const std::string& key, bool down);
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  void SetMouseButton(int button, bool down);
  void AddMouseMove(float dx, float dy);  // into "Mouse X" / "Mouse Y" for this frame
  Vec2 mousePosition;

  // Touches of this frame, in finger order. A finger that ended or was cancelled is gone next frame.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  void SetTouch(int fingerId, TouchPhase phase, Vec2 position);

  Vec2 screenSize{1280, 720};

  void OnInput() override;       // applies the frame's queued changes
  void OnEndOfFrame() override;  // clears the one-frame states

 private:
  std::map<std::string, float> axes_;
  std::map<std::string, int> buttons_, keys_;  // bit 0 held, bit 1 down this frame, bit 2 up this frame
  std::map<int, int> mouseButtons_;
  std::vector<Touch> touches_;
  float mouseDx_ = 0, mouseDy_ = 0;
};

}  // namespace fc
