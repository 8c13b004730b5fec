#include "engine/anim/Motion.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace fc {
namespace {

constexpr double kFrame = 1.0 / 60;

// A car that crosses 2 m a second and comes round every 3 s, and a turntable under a parent
// that is turned and moved, turning 90 degrees a second about its own up axis.
struct Scenery {
  Engine engine;
  Scenery() {
    engine.LoadSceneNow(Json::parse(R"({"name": "M", "objects": [
      {"name": "Car", "position": [-3, 0, 4], "components": {"Motion": {"velocity": [2, 0, 0], "period": 3}}},
      {"name": "Stand", "position": [10, 0, 0], "rotation": [0, 180, 0], "children": [
        {"name": "Table", "position": [0, 1, 0], "components": {"Motion": {"angularVelocity": [0, 90, 0]}}}]}]})"),
                        "test");
  }
  Transform& at(const char* path) { return engine.FindByPath(path)->transform(); }
  void seconds(double s) {
    for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; i++) engine.Frame(kFrame);
  }
};

TEST(Motion, SlidesFromWhereItStartedAndComesRoundEveryPeriod) {
  Scenery s;
  s.seconds(1);
  EXPECT_NEAR(s.at("Car").position().x, -1, 0.05);
  s.seconds(2.5);  // 3.5 s in: half a second into the second crossing
  EXPECT_NEAR(s.at("Car").position().x, -2, 0.05);
  EXPECT_NEAR(s.at("Car").position().z, 4, 1e-4);
  s.engine.time().timeScale = 0;  // paused: it stays
  s.seconds(1);
  EXPECT_NEAR(s.at("Car").position().x, -2, 0.05);
}

TEST(Motion, TurnsAboutItsOwnAxesInItsParentAndStaysInPlace) {
  Scenery s;
  s.seconds(1);
  // 180 degrees from the parent, 90 of its own: forward points along -x.
  const Vec3 forward = s.at("Stand/Table").forward();
  EXPECT_NEAR(forward.x, -1, 0.05);
  EXPECT_NEAR(forward.z, 0, 0.05);
  EXPECT_NEAR(s.at("Stand/Table").position().x, 10, 1e-4);
  EXPECT_NEAR(s.at("Stand/Table").position().y, 1, 1e-4);
  s.seconds(3);  // a whole turn
  EXPECT_NEAR(s.at("Stand/Table").forward().z, -1, 0.05);
}

}  // namespace
}  // namespace fc
