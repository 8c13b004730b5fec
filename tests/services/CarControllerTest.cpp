// The car: throttle, steering, reverse, the control switch, the outside brake, thin walls, a
// full-lock turn, the wheels' colliders, and bad wheel lists.
#include <cmath>

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "tests/services/CarTestSupport.h"

namespace fc::cartest {
namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The car starts 0.2 m above its usual height, drops, and gets 2.5 s (125 steps) to come to rest
// before its height is sampled over one more second.
TEST(Car, SettlesOnItsWheelsAndStaysPut) {
  CarWorld w(CarScene({}, {0, 0.6f, 0}));
  w.Drive(2.5f);
  float lowest = w.Position().y, highest = lowest;
  for (int i = 0; i < 50; i++) {
    w.Drive(float(kStep));
    lowest = std::min(lowest, w.Position().y);
    highest = std::max(highest, w.Position().y);
  }
  EXPECT_LT(highest - lowest, 0.005f);  // settled, not bouncing
  // The chassis box's underside is 0.05 m above the car's position, so a car lying on its belly
  // would read about -0.05; above 0.2 the wheels are carrying it.
  EXPECT_GT(w.Position().y, 0.2f);
  EXPECT_LT(w.car().speed(), 0.2f);
  for (const auto& wheel : w.car().wheels) EXPECT_TRUE(wheel->grounded());
  EXPECT_NEAR(w.Position().x, 0, 0.02f);
  EXPECT_NEAR(w.Position().z, 0, 0.02f);
}

// Each case gets a fresh world and half a second to settle, so that the 2 s of driving start from
// rest on the wheels.
TEST(Car, ThrottleSteeringAndReverse) {
  struct Case {
    const char* what;
    float vertical, horizontal;
    float forwardAtLeast;  // metres along +z after 2 s (negative: at least that far back)
    float sideSign;        // which way it turned (0: straight)
  };
  for (Case c : {Case{"gas", 1, 0, 10, 0}, Case{"gas and right", 1, 1, 4, 1}, Case{"gas and left", 1, -1, 4, -1},
                 Case{"reverse", -1, 0, -4, 0}}) {
    SCOPED_TRACE(c.what);
    CarWorld w;
    w.Drive(0.5f);
    w.Drive(2, c.vertical, c.horizontal);
    const Vec3 p = w.Position();
    // The sign of the bound picks the direction: 10 asks for z above 10, while -4 asks for z below
    // -4.
    if (c.forwardAtLeast > 0) {
      EXPECT_GT(p.z, c.forwardAtLeast);
    } else {
      EXPECT_LT(p.z, c.forwardAtLeast);
    }
    EXPECT_GT(w.car().speed(), 10);  // km/h, whichever way
    if (c.sideSign == 0) {
      EXPECT_NEAR(p.x, 0, 0.5f);
    } else {
      // Multiplying by the side folds both turns into one check: on a left turn x = -3 times -1
      // gives 3, which passes, while a turn the wrong way comes out negative.
      EXPECT_GT(p.x * c.sideSign, 2);
      EXPECT_GT(w.Forward().x * c.sideSign, 0.3f);
    }
    // An up.y of 0.95 is a lean of about 18 degrees, so this fails well before the car rolls over.
    EXPECT_GT(w.car().transform().up().y, 0.95f);
  }
}

TEST(Car, OnlyTheCarWhoseControlIsOnHearsTheDriver) {
  // Both cars live in one engine and so share its input axes; canControl is the one setting that
  // differs. The second car stands 10 m to the side, clear of the first one's turn.
  Json objects = Json::array({CarObject("Other", {10, 0.4f, 0}, 0, false)});
  CarWorld w(CarScene(objects));
  w.Drive(0.5f);
  w.Drive(2, 1, 0.5f);
  EXPECT_GT(w.Position().z, 5);
  EXPECT_NEAR(w.Position("Other").z, 0, 0.05f);
  EXPECT_EQ(w.car("Other").throttle(), 0);
  EXPECT_EQ(w.car().throttle(), 1);
  EXPECT_EQ(w.car().steer(), 0.5f);
  // Switched off, the driving car rolls to a stop with the engine braking.
  w.car().canControl = false;
  // The throttle axis stays at 1 here, so a throttle of 0 can only come from the control being
  // off.
  w.Drive(1, 1, 0);
  EXPECT_EQ(w.car().throttle(), 0);
  const float rolling = w.car().speed();
  w.Drive(3, 1, 0);
  EXPECT_LT(w.car().speed(), rolling - 5);
}

TEST(Car, AnOutsideBrakeHoldsUntilTheDriverNextGivesThrottle) {
  CarWorld w;
  w.Drive(0.5f);
  w.Drive(2.5f, 1, 0);
  // A car that never got going would pass the standstill checks below, so the test stops here
  // unless it is really moving.
  ASSERT_GT(w.car().speed(), 30);
  for (const auto& wheel : w.car().wheels)
    if (wheel->canHandbrake) wheel->ApplyBrakeTorque(1e14f);
  w.Drive(3, 0, 1);  // steering does not release it
  EXPECT_LT(w.car().speed(), 0.2f);
  const Vec3 held = w.Position();
  // The torque of 1e14 is far beyond any real brake; if it upset the physics, a NaN or an infinity
  // would show in the position or the velocity.
  EXPECT_TRUE(Finite(held));
  EXPECT_TRUE(Finite(w.car().GetComponent<Rigidbody>()->velocity()));
  // The torque must still be exactly the value set, 3 s later, on the handbrake wheels (the rear
  // pair), and the front pair must have none.
  for (const auto& wheel : w.car().wheels) EXPECT_EQ(wheel->brakeTorque(), wheel->canHandbrake ? 1e14f : 0.0f);
  w.Drive(1, 0, 0);
  EXPECT_LT(Distance(w.Position(), held), 0.05f);
  // Gas lets it go.
  w.Drive(1.5f, 1, 0);
  EXPECT_GT(Distance(w.Position(), held), 2);
  for (const auto& wheel : w.car().wheels) EXPECT_EQ(wheel->brakeTorque(), 0);
}

// The wall is 0.2 m thick. A car at 72 km/h, or 20 m/s, covers 0.4 m in a step, so testing for
// overlap only at the end of each step could miss a wall this thin.
TEST(Car, DoesNotPassThroughAThinWallAtTopSpeed) {
  Json wall = {{"name", "Wall"}, {"position", {0, 1, 30}}, {"components", {{"BoxCollider", {{"size", {10, 2, 0.2}}}}}}};
  CarWorld w(CarScene(Json::array({wall})));
  w.Drive(0.5f);
  const float step = float(kStep);
  // maxSpeed is in km/h and velocities are in metres per second, hence the 3.6.
  const float top = w.car().maxSpeed / 3.6f;
  w.car().GetComponent<Rigidbody>()->setVelocity({0, 0, top});
  float fastest = 0;
  for (int i = 0; i < 100; i++) {
    w.Drive(step, 1, 0);
    fastest = std::max(fastest, w.car().speed());
    // Checked after every step, so a failure names the step in which the car's position crossed
    // the middle of the wall.
    ASSERT_LT(w.Position().z, 30) << "step " << i;
  }
  // Shows that the car really travelled near its top speed; a slow approach would prove nothing
  // about the wall.
  EXPECT_GT(fastest, w.car().maxSpeed * 0.95f);
  EXPECT_TRUE(Finite(w.Position()));
}

TEST(Car, AFullLockTurnAt40DoesNotRollItOver) {
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    CarWorld w;
    w.Drive(0.5f);
    while (w.car().speed() < 40) w.Drive(float(kStep), 1, 0);
    float leastUp = 1;
    int wheelsUp = 0;
    for (int i = 0; i < 250; i++) {
      // Throttle goes on only below 40 km/h, which keeps the car near that speed through 5 s of
      // full lock despite what the turn takes off it.
      w.Drive(float(kStep), w.car().speed() < 40 ? 1.0f : 0.0f, side);
      leastUp = std::min(leastUp, w.car().transform().up().y);
      // Counts wheels times steps: one wheel in the air for three steps adds 3, so zero means that
      // no wheel was off the ground after any step.
      for (const auto& wheel : w.car().wheels) wheelsUp += !wheel->grounded();
    }
    EXPECT_GT(leastUp, 0.95f);
    EXPECT_EQ(wheelsUp, 0);
    EXPECT_GT(w.car().speed(), 25);  // it went round, not into a spin
  }
}

// Counts the "Wheel" colliders inside, as the parking zones do.
class WheelCounter : public Component {
  FC_COMPONENT(WheelCounter, Component)
 public:
  int inside = 0;
  // The chassis collider belongs to the object tagged "Player", so a whole car inside counts as 4,
  // not 5.
  void OnTriggerEnter(Collider& other) override { inside += other.gameObject().CompareTag("Wheel"); }
  void OnTriggerExit(Collider& other) override { inside -= other.gameObject().CompareTag("Wheel"); }
};
// The component has no fields for a scene to set, so there is nothing to bind.
void WheelCounter::Bind(ClassBuilder<WheelCounter>&) {}

TEST(Car, ZonesCountItsWheelsWhileTheWheelsTouchNothing) {
  // The scene below names WheelCounter as a component, so the type is registered before the scene
  // is loaded.
  RegisterComponents<WheelCounter>();
  // The zone reaches from z = 16 to 24. With the wheels 1.35 m ahead of and behind the car's
  // position, all four are inside while the car is between 17.35 and 22.65.
  Json zone = {{"name", "Zone"},
               {"position", {0, 1, 20}},
               {"components", {{"BoxCollider", {{"size", {6, 2, 8}}, {"isTrigger", true}}}, {"WheelCounter", Json::object()}}}};
  // A crate at a wheel's side: the car's body passes it, the wheel's collider does not touch it.
  Json crate = {{"name", "Crate"},
                {"position", {1.3f, 0.6f, 8}},
                {"components", {{"BoxCollider", {{"size", {0.5, 0.5, 0.5}}}}, {"Rigidbody", {{"mass", 5}}}}}};
  CarWorld w(CarScene({zone, crate}));
  auto* counter = w.engine.FindActiveByName("Zone")->GetComponent<WheelCounter>();
  w.Drive(0.5f);
  // Taken after the half second of settling, since the crate starts 0.35 m above the floor and its
  // fall must not count as a push.
  const Vec3 crateAt = w.engine.FindActiveByName("Crate")->transform().position();
  EXPECT_EQ(counter->inside, 0);
  int most = 0;
  for (int i = 0; i < 200 && w.Position().z < 20; i++) {
    w.Drive(float(kStep), 0.4f, 0);
    most = std::max(most, counter->inside);
  }
  // Full reverse brakes a rolling car but would then drive it backwards, so it is let go at 1
  // km/h. The 200 steps only bound the loop.
  for (int i = 0; i < 200 && w.car().speed() > 1; i++) w.Drive(float(kStep), -1, 0);  // brakes inside
  w.Drive(1, 0, 0);
  EXPECT_EQ(counter->inside, 4);
  EXPECT_EQ(most, 4);
  EXPECT_LT(Distance(w.engine.FindActiveByName("Crate")->transform().position(), crateAt), 0.05f);
}

TEST(Car, BadWheelListsAreRefusedNamingTheObjectAndField) {
  struct Case {
    const char* what;
    Json wheel;  // the first wheel's list item
    std::vector<std::string> message;
  };
  for (const Case& c : {Case{"no CarWheel", "Floor", {"car.json", "Car.CarController.wheels", "item 0", "\"Floor\"", "no CarWheel"}},
                        Case{"not inside", "Loose", {"car.json", "Car.CarController.wheels", "item 0", "\"Loose\"", "not inside"}}}) {
    SCOPED_TRACE(c.what);
    // "Loose" has a CarWheel but stands outside the car, and the floor tiles have no CarWheel, so
    // each case breaks just one of the two rules.
    Json scene = CarScene({{{"name", "Loose"}, {"components", {{"CarWheel", Json::object()}}}}});
    for (auto& o : scene["objects"])
      if (o["name"] == "Car") o["components"]["CarController"]["wheels"][0] = c.wheel;
    std::string message;
    try {
      SceneLoader::Check(scene, "car.json");
    } catch (const SceneError& e) {
      message = e.what();
    }
    // If Check throws nothing, the message stays empty and every piece is reported as not found,
    // so a list wrongly accepted fails here too.
    for (const std::string& piece : c.message) EXPECT_NE(message.find(piece), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace fc::cartest
