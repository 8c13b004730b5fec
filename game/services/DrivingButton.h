// An on-screen driving control: the gas and brake pedals ("Vertical" +1 and -1) and the steering
// buttons ("Horizontal" -1 and +1). While a finger holds one, its axis reads the sum of the held
// controls of that axis, so a pedal and a steering button work under two fingers at once, and
// gas and brake held together cancel out. Letting go, or the control being hidden under the
// finger (the player got out), gives the axis back.
//
// Depends on engine/core, engine/input.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace fc {

class DrivingButton : public Component {
  FC_COMPONENT(DrivingButton, Component)
 public:
  std::string axis = "Vertical";
  float value = 1;

  bool held() const { return held_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  void Hold(bool held);
  bool held_ = false;
};

}  // namespace fc
