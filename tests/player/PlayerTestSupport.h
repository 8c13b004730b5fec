// Small levels for the walking player's tests, written inline as JSON.
//
// A level is a flat ground (layer 0, top at y = 0), a canvas with the on-screen joystick, the
// pieces a test adds, and the player with the whole on-foot stack. The player's components
// come in this order: CharacterMover, PlayerController, InputManager, PlayerState,
// MovementAudioManager, Sliding, Climbing, so within a frame the climbing velocity is written
// after the controller moved. Tests change the player's fields with a JSON merge patch.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Joystick.h"
#include "game/player/CameraLook.h"
#include "game/player/Climbing.h"
#include "game/player/InputManager.h"
#include "game/player/MovementAudioManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerState.h"
#include "game/player/Sliding.h"

namespace fc::playertest {

constexpr double kFrame = 1.0 / 60;
// The player standing on the ground: the capsule (height 2) rests skinWidth above it.
constexpr float kStandY = 1.08f;

// A field of a component as the report shows it, by its declared name: how the tests read what
// a component keeps to itself. Floats come back exactly (the report writes them exactly).
template <class T = Json>
T Declared(const Component& component, const std::string& field) {
  const FieldInfo* declared = component.classInfo().field(field);
  if (!declared) {
    ADD_FAILURE() << component.classInfo().name << " declares no field " << field;
    return T{};
  }
  Json value = declared->get(component);
  if constexpr (std::is_same_v<T, Json>) {
    return value;
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
  } else {
    return value.get<T>();
  }
}

// The player object of every level, with the tuning the tests assume.
extern const char* const kPlayer;

// Builds a scene of the ground, the joystick, `pieces` (a JSON list of objects) and the player
// changed by `playerPatch` (a merge patch of the player object, "{}" for none).
Json Level(const std::string& pieces = "[]", const std::string& playerPatch = "{}");

// The player's parts, found once the level is loaded.
struct Rig {
  Engine engine;
  GameObject* player = nullptr;
  PlayerController* controller = nullptr;
  InputManager* input = nullptr;
  PlayerState* state = nullptr;
  MovementAudioManager* audio = nullptr;
  Sliding* sliding = nullptr;
  Climbing* climbing = nullptr;
  CharacterMover* mover = nullptr;
  CameraLook* look = nullptr;
  Joystick* joystick = nullptr;

  explicit Rig(const Json& scene);
  void Frames(int n);
  void Stick(float x, float y) { joystick->SetValue(x, y); }
  // Frames until the controller reports ground (at most `limit`); false when it never did.
  bool Settle(int limit = 120);
  Vec3 position() const { return player->transform().position(); }
  // How often a clip was started so far.
  int Played(const std::string& clip) const;
  int PlayedSince(const std::string& clip, double time) const;
};

}  // namespace fc::playertest
