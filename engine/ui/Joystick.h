// The on-screen joystick: horizontal and vertical values in -1..1, both 0 while untouched.
// A finger on the control sets the values from its place relative to the centre of the
// control's rectangle: the handle travels handleRange x half the rectangle's size, and the
// values stay within the unit circle; below deadZone they read 0. Lifting the finger gives 0.
//
// Depends on engine/core.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class Joystick : public Component {
  FC_COMPONENT(Joystick, Component)
 public:
  float deadZone = 0;
  float handleRange = 1;
  float Horizontal() const { return horizontal_; }
  float Vertical() const { return vertical_; }
  void SetValue(float x, float y);  // each value limited to -1..1
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

 private:
  void setFromPointer(Vec2 p);
  float horizontal_ = 0, vertical_ = 0;
};

}  // namespace fc
