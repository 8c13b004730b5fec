// The slide: crouching while running fast on the ground starts a slide that pushes the player
// along a fixed direction with a push that fades to nothing over SlideDuration of crouched time.
// Input does not steer while it lasts. It ends when its time is used up, when the player stops
// crouching, or when something blocks the way ahead.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class InputManager;
class PlayerController;
class PlayerState;

class Sliding : public Component {
  FC_COMPONENT(Sliding, Component)
 public:
  // Tunables: set by the scene.
  float SlidingVelocity = 0;  // push at the start, units per second added per physics step
  float SlideDuration = 0;    // seconds of crouched time; greater than 0
  bool EndOfSlideCancelsCrouch = false;

  // Run-time state: reported, never set by a scene.
  bool CanSlide = false;

  // Called right after each crouch toggle: starts a slide when moving fast on the ground.
  void CheckForSlide();
  // Ends a slide at once and toggles the crouch.
  void CancelSlide();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  // Internal state, in declared order.
  bool Slide_ = false;
  Ref<PlayerController> PlayerController_;
  Ref<PlayerState> PlayerState_;
  Ref<InputManager> InputManager_;
  float SlideTimer_ = 0;
  Vec3 SlideDirection_;
  bool Reset_ = false;
};

}  // namespace fc
