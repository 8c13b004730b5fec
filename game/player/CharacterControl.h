// A mouse-and-keyboard walker on its own character mover: the mouse turns the object and pitches
// its child camera, the "Horizontal" and "Vertical" axes walk, and the left Shift key runs.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class CharacterMover;

class CharacterControl : public Component {
  FC_COMPONENT(CharacterControl, Component)
 public:
  // Tunables: set by the scene.
  float speed = 10;         // units per second
  float sensitivity = 100;  // degrees per unit of mouse axis per second

  static constexpr float kRunFactor = 1.6f;
  static constexpr float kPitchLimit = 70;

  void Start() override;
  void Update() override;

 private:
  float xRotation = 0;  // accumulated pitch, degrees; not clamped itself
  Ref<GameObject> cam;  // the child named "Camera"
  Ref<CharacterMover> charController;
};

}  // namespace fc
