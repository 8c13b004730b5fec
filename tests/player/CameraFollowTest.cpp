// The two other camera set-ups: a camera following a target, and a mouse-and-keyboard walker.
#include "game/player/CharacterControl.h"
#include "game/player/PlayerFollow.h"
#include "tests/player/PlayerTestSupport.h"

namespace fc::playertest {
namespace {

// FollowRig patches the camera as objects[1], so the order of these two objects matters. With the
// target at the origin, the camera's position is also its starting offset.
constexpr const char* kFollow = R"({"objects": [
  {"name": "Target", "position": [0, 0, 0]},
  {"name": "Camera", "position": [0, 3, -5], "components": {"PlayerFollow": {"PlayerTransform": "Target"}}}]})";

// Loads kFollow with the camera's start position replaced and the PlayerFollow settings
// overridden. Both pointers refer to objects inside the rig's own engine, so they must not outlive
// the rig.
struct FollowRig {
  Engine engine;
  PlayerFollow* follow = nullptr;
  Transform* target = nullptr;
  explicit FollowRig(const std::string& patch = "{}", Vec3 camera = {0, 3, -5}) {
    Json scene = Json::parse(kFollow);
    scene["objects"][1]["position"] = {camera.x, camera.y, camera.z};
    // A merge patch replaces just the keys it names, so PlayerTransform keeps pointing at the
    // target and "{}" changes nothing.
    scene["objects"][1]["components"]["PlayerFollow"].merge_patch(Json::parse(patch));
    engine.LoadSceneNow(scene, "follow.json");
    follow = engine.FindActiveByName("Camera")->GetComponent<PlayerFollow>();
    target = &engine.FindActiveByName("Target")->transform();
  }
  Vec3 offset() const { return Declared<Vec3>(*follow, "_cameraOffset"); }
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(PlayerFollow, FollowsTheTargetAtItsOffsetAndFacesIt) {
  FollowRig rig;
  // This frame runs before the target moves, so the expected offset is the starting one: (0, 3,
  // -5) minus (0, 0, 0).
  rig.engine.Frame(kFrame);
  ExpectNear(rig.offset(), {0, 3, -5}, 1e-5);
  EXPECT_EQ(rig.follow->SmoothFactor, 0.5f);
  rig.target->SetPosition({0, 0, 10});
  // Each frame covers half of what is left, so 60 frames bring the camera well within the
  // tolerance of its goal, (0, 0, 10) + (0, 3, -5) = (0, 3, 5).
  for (int i = 0; i < 60; i++) rig.engine.Frame(kFrame);
  ExpectNear(rig.follow->transform().position(), {0, 3, 5}, 1e-3);
  Vec3 toTarget = (rig.target->position() - rig.follow->transform().position()).normalized();
  ExpectNear(rig.follow->transform().forward(), toTarget, 1e-4);
}

TEST(PlayerFollow, EachFrameCoversSmoothFactorOfTheWay) {
  FollowRig rig(R"({"RotateAroundPlayer": false})");
  rig.engine.Frame(kFrame);
  // Along one direction from the origin the spherical blend is a plain one: from (0, 3, -5)
  // half the way to (0, 6, -10).
  rig.target->SetPosition({0, 3, -5});
  rig.engine.Frame(kFrame);
  ExpectNear(rig.follow->transform().position(), {0, 4.5f, -7.5f}, 1e-4);
  EXPECT_EQ(rig.follow->transform().rotation(), Quat{});  // neither looks at nor orbits the target
}

TEST(PlayerFollow, TheMouseOrbitsOnlyWhileTheMiddleButtonIsHeld) {
  FollowRig rig;
  rig.engine.Frame(kFrame);
  Input& input = Input::Of(rig.engine);
  EXPECT_FALSE(rig.follow->IsRotateActive());
  input.AddMouseMove(10, 0);
  rig.engine.Frame(kFrame);
  ExpectNear(rig.offset(), {0, 3, -5}, 1e-5);
  input.SetMouseButton(2, true);
  EXPECT_TRUE(rig.follow->IsRotateActive());
  // The result also shows that the 10 units moved before the button was held were dropped: at 5
  // degrees a unit they would have made this turn 140 degrees, not 90.
  input.AddMouseMove(18, 0);  // 90 degrees about world up: -z turns towards -x
  rig.engine.Frame(kFrame);
  ExpectNear(rig.offset(), {-5, 3, 0}, 1e-4);
  // Without the middle-button rule the mouse orbits at once.
  FollowRig free(R"({"RotateMiddleMouseButton": false})");
  free.engine.Frame(kFrame);
  Input::Of(free.engine).AddMouseMove(18, 0);
  free.engine.Frame(kFrame);
  ExpectNear(free.offset(), {-5, 3, 0}, 1e-4);
}

TEST(PlayerFollow, ATiltBeyondThePitchLimitsKeepsOnlyTheTurn) {
  struct Case {
    float mouseY;
    bool tiltKept;
  };
  // The offset (0, 5, -8) tilted about the camera's right by 5 degrees a unit: it may rise to
  // y = 6.5 and sink to y = 1.5; 30 degrees either way goes past.
  for (const Case& c : {Case{1, true}, Case{-1, true}, Case{-6, false}, Case{6, false}}) {
    // The offset's length is sqrt(25 + 64), about 9.43, and it rises 32 degrees. Tilted by 5
    // degrees, y becomes about 5.7 or 4.3, inside the limits; by 30 degrees it would be about 8.3
    // or under 0.5, outside them.
    SCOPED_TRACE(c.mouseY);
    FollowRig rig(R"({"RotateMiddleMouseButton": false})", {0, 5, -8});
    rig.engine.Frame(kFrame);
    Input::Of(rig.engine).AddMouseMove(2, c.mouseY);
    rig.engine.Frame(kFrame);
    // The 2 units sideways turn the offset about the vertical, which leaves y alone, so a change
    // in y can come only from the tilt.
    float y = rig.offset().y;
    if (c.tiltKept)
      EXPECT_GT(std::fabs(y - 5), 0.5f);
    else
      EXPECT_NEAR(y, 5, 1e-4);
    // Turning and tilting are both rotations, so the distance to the target must stay the same
    // whether or not the tilt is kept.
    EXPECT_NEAR(rig.offset().length(), std::sqrt(89.0f), 1e-3);
  }
}

TEST(PlayerFollow, SlerpTurnsTheDirectionAndBlendsTheLength) {
  // Halfway between +x and +z is 45 degrees, and halfway between lengths 1 and 2 is 1.5.
  ExpectNear(Slerp({1, 0, 0}, {0, 0, 2}, 0.5f), Vec3{0.70710678f, 0, 0.70710678f} * 1.5f, 1e-5);
  // A factor above 1 stops at the end value instead of overshooting.
  ExpectNear(Slerp({1, 0, 0}, {0, 0, 2}, 2), {0, 0, 2}, 1e-5);
  // A zero vector has no direction to turn from, so the expected result is the plain midpoint.
  ExpectNear(Slerp({0, 0, 0}, {0, 0, 2}, 0.5f), {0, 0, 1}, 1e-6);
  // Between opposite directions the plane of the turn is ambiguous, so only the length is checked.
  EXPECT_NEAR(Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f).length(), 1, 1e-5);
}

// The ground's top lies at y = 0. The camera is the walker's only child, which is why GetChild(0)
// finds it below.
constexpr const char* kWalker = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "scale": [100, 1, 100], "components": {"BoxCollider": {}}},
  {"name": "Walker", "position": [0, 1.08, 0], "components": {"CharacterMover": {}, "CharacterControl": {}},
   "children": [{"name": "Camera", "position": [0, 0.8, 0]}]}]})";

TEST(CharacterControl, ThePitchIsClampedTo70ButItsSumIsNot) {
  Engine engine;
  engine.LoadSceneNow(Json::parse(kWalker), "walker.json");
  auto* walker = engine.FindActiveByName("Walker")->GetComponent<CharacterControl>();
  engine.Frame(kFrame);
  // The scene sets neither reference, so the component must have found both by the end of the
  // first frame.
  EXPECT_EQ(Declared(*walker, "cam"), "Walker/Camera");
  EXPECT_EQ(Declared(*walker, "charController"), "Walker");
  Input& input = Input::Of(engine);
  // Mouse down by 60 units a frame: 100 degrees per second per unit, so 100 degrees a frame.
  for (int i = 0; i < 2; i++) {
    input.AddMouseMove(0, -60);
    engine.Frame(kFrame);
  }
  // The stored sum runs on to 200 while the view stops at 70, so the mouse has to undo the excess
  // before the view moves again.
  EXPECT_NEAR(Declared<float>(*walker, "xRotation"), 200, 1e-3);
  Transform& cam = *walker->transform().GetChild(0);  // the child named "Camera"
  EXPECT_TRUE(cam.localRotation() == Quat::AngleAxis(70, Vec3::right()));
  input.AddMouseMove(0, 60);  // back by 100: still 100, above the limit
  engine.Frame(kFrame);
  EXPECT_TRUE(cam.localRotation() == Quat::AngleAxis(70, Vec3::right()));
  input.AddMouseMove(0, 48);  // back by 80: 20
  engine.Frame(kFrame);
  EXPECT_NEAR(Declared<float>(*walker, "xRotation"), 20, 1e-3);
  // Looking down by an angle a gives the forward vector y = -sin(a), so asin(-f.y) recovers the
  // pitch.
  Vec3 f = cam.localRotation() * Vec3::forward();
  EXPECT_NEAR(std::asin(-f.y) * kRad2Deg, 20, 1e-2);
}

TEST(CharacterControl, TheMouseTurnsTheWalkerAndTheAxesWalkItFasterWithShift) {
  struct Case {
    bool shift;
    float speed;
  };
  for (const Case& c : {Case{false, 10}, Case{true, 16}}) {
    Engine engine;
    engine.LoadSceneNow(Json::parse(kWalker), "walker.json");
    GameObject* walker = engine.FindActiveByName("Walker");
    Input& input = Input::Of(engine);
    for (int i = 0; i < 10; i++) engine.Frame(kFrame);
    // 0.54 units at 100 degrees per second per unit, over a sixtieth of a second.
    input.AddMouseMove(0.54f, 0);  // 0.9 degrees
    engine.Frame(kFrame);
    EXPECT_NEAR(std::atan2(walker->transform().forward().x, walker->transform().forward().z) * kRad2Deg, 0.9f, 1e-3);
    // Facing +z again, the walker's progress can be read from z alone.
    walker->transform().SetRotation(Quat{});
    input.SetAxis(Axis::Vertical, 1);
    input.SetKey(Key::LeftShift, c.shift);
    Vec3 start = walker->transform().position();
    // Sixty frames make one second, so the distance covered equals the speed in units per second.
    for (int i = 0; i < 60; i++) engine.Frame(kFrame);
    EXPECT_NEAR(walker->transform().position().z - start.z, c.speed, 0.2f);
  }
}

}  // namespace
}  // namespace fc::playertest
