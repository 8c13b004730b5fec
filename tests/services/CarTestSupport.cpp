/*
 * Builds the vehicle tests' scenes as JSON and runs them in a real engine, so the cars pass
 * through the same loader as any scene. The floor comes first, then the car, then a test's own
 * objects. A test then drives by setting the engine's input axes and stepping frames, and reads
 * the car back by its object name.
 */
#include "tests/services/CarTestSupport.h"

namespace fc::cartest {

Json CarObject(const std::string& name, Vec3 position, float yaw, bool canControl) {
  Json wheels = Json::array();
  Json children = Json::array();
  struct Corner {
    const char* name;
    float x, z;
    bool front;
  };
  for (Corner c : {Corner{"WheelFL", -0.8f, 1.35f, true}, Corner{"WheelFR", 0.8f, 1.35f, true},
                   Corner{"WheelRL", -0.8f, -1.35f, false}, Corner{"WheelRR", 0.8f, -1.35f, false}}) {
    // The wheel list holds paths from the scene's root, such as "Car/WheelFL", so two cars can use
    // the same wheel names.
    wheels.push_back(name + "/" + c.name);
    children.push_back({{"name", c.name},
                        {"tag", "Wheel"},
                        {"position", {c.x, 0, c.z}},
                        {"components",
                         {{"SphereCollider", {{"radius", 0.35}}},
                          {"CarWheel", {{"steers", c.front}, {"driven", !c.front}, {"canHandbrake", !c.front}}}}}});
  }
  return {{"name", name},
          {"tag", "Player"},
          {"position", {position.x, position.y, position.z}},
          {"rotation", {0, yaw, 0}},
          {"components",
           {{"Rigidbody", {{"mass", 1200}}},
            {"BoxCollider", {{"size", {1.8, 0.8, 4.4}}, {"center", {0, 0.45, 0}}}},
            {"CarController", {{"wheels", wheels}, {"canControl", canControl}}}}},
          {"children", children}};
}

Json FloorObjects() {
  Json tiles = Json::array();
  // Ten tiles each way: corners run from -200 to 160, and adding 20 gives the tile's centre. A
  // centre at y = -0.5 with a height of 1 puts the top at 0.
  for (int x = -200; x < 200; x += 40)
    for (int z = -200; z < 200; z += 40)
      tiles.push_back({{"name", "Floor"},
                       {"position", {x + 20, -0.5, z + 20}},
                       {"components", {{"BoxCollider", {{"size", {40, 1, 40}}}}}}});
  return tiles;
}

Json CarScene(const Json& extraObjects, Vec3 carAt) {
  Json objects = FloorObjects();
  objects.push_back(CarObject("Car", carAt));
  for (const auto& o : extraObjects) objects.push_back(o);
  return {{"name", "CarTest"}, {"objects", objects}};
}

CarWorld::CarWorld(const Json& scene) {
  engine.time().fixedDeltaTime = float(kStep);
  engine.LoadSceneNow(scene, "car.json");
}

void CarWorld::Drive(float seconds, float vertical, float horizontal) {
  Input& input = Input::Of(engine);
  input.SetAxis(Axis::Vertical, vertical);
  input.SetAxis(Axis::Horizontal, horizontal);
  // Rounds to the nearest step. float(kStep) is slightly less than 0.02, so dividing gives just
  // under 1, and without the 0.5 a one-step drive would run no frame.
  for (int i = 0; i < int(seconds / kStep + 0.5); i++) engine.Frame(kStep);
}

CarController& CarWorld::car(const std::string& name) {
  GameObject* o = engine.FindActiveByName(name);
  EXPECT_NE(o, nullptr) << name;
  return *o->GetComponent<CarController>();
}

}  // namespace fc::cartest
