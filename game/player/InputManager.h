// The one place where the walking player's input enters the movement system. Every frame it
// reads the on-screen joystick (unless the sprint button latches the reading) and turns it into
// a world-space move direction that turns with the player. The jump and crouch buttons call
// Jump() and Crouch(), which drive the controller and then the climbing and sliding hooks.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class Climbing;
class Joystick;
class PlayerController;
class Sliding;

class InputManager : public Component {
  FC_COMPONENT(InputManager, Component)
 public:
  // Run-time state: reported, never set by a scene. SprintButton writes SprintButtonPressed.
  Ref<fc::Joystick> Joystick;
  bool SprintButtonPressed = false;

  float JoyX() const { return JoyX_; }
  float JoyY() const { return JoyY_; }
  // Stores the absolute value: writing -1 stores 1.
  void SetJoyY(float value);
  Vec3 MoveInput() const { return MoveInput_; }

  void Jump();
  void Crouch();

  // The one on the object tagged "Player", as the on-screen buttons find it, else the one on the
  // city's walker, tagged "FpsPlayer" (the "Player" tag there is the car's); none without them.
  static InputManager* OfPlayer(const Engine& engine);

  void Awake() override;
  void Update() override;

 private:
  // Internal state, in declared order.
  float JoyX_ = 0;
  float JoyY_ = 0;
  Ref<PlayerController> PlayerController_;
  Vec3 MoveInput_;
  Ref<Climbing> Climbing_;
  Ref<Sliding> Sliding_;
  bool SlidingEnabled = false;
  bool ClimbingEnabled = false;
};

}  // namespace fc
