// The raycast vehicle on its own, as the engine gives it (no game code): it stands on its four
// wheel rays, drives forward and back on the driver's input, stops on the brake, steers, and
// leaves and joins the world with its chassis, keeping what it knew.
#include "engine/physics/RaycastVehicle.h"

#include <memory>

#include "tests/physics/PhysicsTestUtil.h"

namespace fc::physics_test {
namespace {

struct Car {
  explicit Car(Engine& e) {
    Floor(e, 0, 200);
    GameObject* o = Make<BoxCollider>(e, "Chassis", {0, 0.45f, 0}, [](BoxCollider& b) {
      b.size = {1.8f, 0.8f, 4.2f};
      b.center = {0, 0.5f, 0};
    });
    body = AddRigidbody(*o);
    body->mass = 1200;
    vehicle = std::make_unique<RaycastVehicle>(*body);
    for (float z : {1.3f, -1.3f})
      for (float x : {-0.8f, 0.8f}) {
        RaycastVehicle::Wheel w;
        w.restCentre = {x, 0, z};
        w.steers = z > 0;
        w.driven = w.canHandbrake = z < 0;
        wheels.push_back(w);
      }
  }
  // Steps of the fixed length, the driver's input given before each, as a game component does.
  void Drive(Engine& e, int steps, float forward, float right = 0, float brake = 0) {
    for (int i = 0; i < steps; i++) {
      if (!vehicle->attached()) vehicle->Attach(wheels);
      vehicle->SetDriverInput(forward, right, brake, false);
      e.Frame(kStep);
    }
  }
  Vec3 At() const { return body->transform().position(); }

  Rigidbody* body;
  std::unique_ptr<RaycastVehicle> vehicle;
  std::vector<RaycastVehicle::Wheel> wheels;
};

TEST(RaycastVehicle, StandsDrivesStopsAndSteers) {
  Engine e;
  e.time().fixedDeltaTime = kStep;
  Car car(e);
  car.Drive(e, 100, 0);
  ASSERT_TRUE(car.vehicle->attached());
  for (size_t i = 0; i < car.vehicle->wheelCount(); i++) EXPECT_TRUE(car.vehicle->pose(i).grounded);
  EXPECT_NEAR(car.At().z, 0, 0.05f);
  car.Drive(e, 150, 1);
  EXPECT_GT(car.At().z, 10);
  EXPECT_GT(car.vehicle->speed(), 30);
  EXPECT_GT(car.vehicle->forwardSpeed(), 8);
  car.Drive(e, 150, 0, 0, 1);
  EXPECT_LT(car.vehicle->speed(), 0.5f);
  const Vec3 stopped = car.At();
  car.Drive(e, 100, -1);
  EXPECT_LT(car.At().z, stopped.z - 2);  // reverses
  EXPECT_LT(car.vehicle->forwardSpeed(), 0);
  car.Drive(e, 100, 0, 0, 1);
  car.Drive(e, 200, 0.5f, 1);
  EXPECT_GT(car.body->transform().forward().x, 0.3f);  // turned right
  EXPECT_GT(car.vehicle->pose(0).steerAngle, 0);
  EXPECT_GT(car.body->transform().up().y, 0.95f);
}

TEST(RaycastVehicle, LeavesTheWorldWithItsChassisAndComesBackWithIt) {
  Engine e;
  e.time().fixedDeltaTime = kStep;
  Car car(e);
  car.Drive(e, 50, 0);
  car.Drive(e, 100, 1);
  const float speed = car.vehicle->speed();
  car.body->setEnabled(false);
  e.Frame(kStep);
  EXPECT_FALSE(car.vehicle->attached());
  EXPECT_FLOAT_EQ(car.vehicle->speed(), speed);  // as of its last step
  EXPECT_EQ(car.vehicle->forwardSpeed(), 0);      // the body it rode is gone
  car.vehicle->SetDriverInput(1, 0, 0, false);    // dropped, harmlessly
  car.body->setEnabled(true);
  EXPECT_FALSE(car.vehicle->attached());  // a new body, even where the allocator puts it in the old one's place
  car.Drive(e, 50, 0, 0, 1);
  EXPECT_TRUE(car.vehicle->attached());
  EXPECT_LT(car.vehicle->speed(), 0.5f);
}

}  // namespace
}  // namespace fc::physics_test
