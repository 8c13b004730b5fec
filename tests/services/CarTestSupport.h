// A car of about 1,200 kg on a floor, as scenes build one, for the vehicle tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/services/CarController.h"
#include "game/services/CarWheel.h"

namespace fc::cartest {

constexpr double kStep = 1.0 / 50;  // one frame, one physics step of the default length

// The scene object of a car named `name` at `position` (its centre of mass, low in the body),
// facing +z turned by `yaw` degrees: a 1.8 x 0.8 x 4.4 chassis and four wheels tagged "Wheel",
// the front ones steering, the rear ones driven and taking the handbrake.
Json CarObject(const std::string& name, Vec3 position, float yaw = 0, bool canControl = true);
// A floor whose top is at y = 0, 400 x 400, in 40 x 40 tiles.
Json FloorObjects();
// A scene of the floor, the car "Car" and the extra objects.
Json CarScene(const Json& extraObjects = Json::array(), Vec3 carAt = {0, 0.4f, 0});

// An engine running the scene.
struct CarWorld {
  explicit CarWorld(const Json& scene = CarScene());
  // Frames of one physics step each, with the input axes held.
  void Drive(float seconds, float vertical = 0, float horizontal = 0);
  CarController& car(const std::string& name = "Car");
  Vec3 Position(const std::string& name = "Car") { return car(name).transform().position(); }
  Vec3 Forward(const std::string& name = "Car") { return car(name).transform().forward(); }

  Engine engine;
};

}  // namespace fc::cartest
