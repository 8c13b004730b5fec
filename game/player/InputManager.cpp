#include "game/player/InputManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Joystick.h"
#include "game/player/Climbing.h"
#include "game/player/PlayerController.h"
#include "game/player/Sliding.h"

namespace fc {

void InputManager::Bind(ClassBuilder<InputManager>& c) {
  using I = InputManager;
  c.readOnly("Joystick", &I::Joystick)
      .readOnly("SprintButtonPressed", &I::SprintButtonPressed)
      .readOnly("_JoyX", &I::JoyX_)
      .readOnly("_JoyY", &I::JoyY_)
      .readOnly("_PlayerController", &I::PlayerController_)
      .readOnly("_MoveInput", &I::MoveInput_)
      .readOnly("_Climbing", &I::Climbing_)
      .readOnly("_Sliding", &I::Sliding_)
      .readOnly("SlidingEnabled", &I::SlidingEnabled)
      .readOnly("ClimbingEnabled", &I::ClimbingEnabled);
  c.op("Jump", &I::Jump).op("Crouch", &I::Crouch);
}

void InputManager::SetJoyY(float value) { JoyY_ = std::fabs(value); }

void InputManager::Awake() {
  PlayerController_ = GetComponent<PlayerController>();
  if (GameObject* holder = engine().FindWithTag("Joystick")) Joystick = holder->GetComponent<fc::Joystick>();
  // The hooks are decided once, here; components added later are not used.
  if (Climbing* climbing = GetComponent<Climbing>()) {
    Climbing_ = climbing;
    ClimbingEnabled = true;
  }
  if (Sliding* sliding = GetComponent<Sliding>()) {
    Sliding_ = sliding;
    SlidingEnabled = true;
  }
}

void InputManager::Update() {
  // 1. The joystick, unless the sprint button latches the reading.
  if (!SprintButtonPressed) {
    const fc::Joystick* joystick = Joystick.get();
    JoyX_ = joystick ? joystick->Horizontal() : 0;
    JoyY_ = joystick ? joystick->Vertical() : 0;
  }
  // 2. The move direction along the player's current axes, at most 1 long.
  const Transform& t = transform();
  MoveInput_ = ClampLength(t.right() * JoyX_ + t.forward() * JoyY_, 1);
}

void InputManager::Jump() {
  if (PlayerController* controller = PlayerController_.get()) controller->Jump();
  if (ClimbingEnabled)
    if (Climbing* climbing = Climbing_.get()) climbing->ClimbJump();
}

void InputManager::Crouch() {
  if (PlayerController* controller = PlayerController_.get()) controller->Crouch();
  // After the toggle, so the slide check sees the crouch that this press began.
  if (SlidingEnabled)
    if (Sliding* sliding = Sliding_.get()) sliding->CheckForSlide();
}

InputManager* InputManager::OfPlayer(const Engine& engine) {
  for (const char* tag : {"Player", "FpsPlayer"})
    if (GameObject* player = engine.FindWithTag(tag))
      if (InputManager* input = player->GetComponent<InputManager>()) return input;
  return nullptr;
}

}  // namespace fc
