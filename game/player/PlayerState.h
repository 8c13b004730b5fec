// What the walking player is doing, as eight flags. SlopeSliding is written by the controller,
// Sliding by the slide, Climbing by the climb and Crouching by the controller's Crouch; the
// other four are recomputed here every frame from the controller.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class PlayerController;

class PlayerState : public Component {
  FC_COMPONENT(PlayerState, Component)
 public:
  // Run-time state: reported, never set by a scene; the player's components write the flags.
  bool Idle = false;
  bool Walking = false;
  bool Running = false;
  bool SlopeSliding = false;
  bool Sliding = false;
  bool Climbing = false;
  bool Crouching = false;
  bool InAir = false;

  void Awake() override;
  void Update() override;

 private:
  Ref<PlayerController> PlayerController_;
};

}  // namespace fc
