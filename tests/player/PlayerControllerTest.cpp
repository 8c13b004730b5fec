// The first-person controller: ground probes, velocity, gravity, landings, the measured speed,
// slopes, and what PlayerState makes of it.
#include "tests/player/PlayerTestSupport.h"

namespace fc::playertest {
namespace {

// A slope: a box turned about z by `degrees`, rising towards +x. Placed at the origin, its top
// surface meets the ground at x = -0.5 / sin(degrees) and rises by tan(degrees) per unit of x.
std::string Slope(const std::string& name, float degrees, Vec3 position) {
  Json o = {{"name", name},
            {"position", {position.x, position.y, position.z}},
            {"rotation", {0, 0, degrees}},
            {"scale", {80, 1, 10}},
            {"components", {{"BoxCollider", Json::object()}}}};
  return o.dump();
}

TEST(PlayerController, LevelGroundWithoutInputSetsTheVerticalVelocityOnceAndEasesToRest) {
  Rig rig(Level());
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.controller->Velocity.y, -2);
  EXPECT_TRUE(rig.controller->IsGrounded);
  rig.Frames(30);
  EXPECT_EQ(rig.controller->Velocity.y, -2);  // once per ground contact
  EXPECT_NEAR(rig.position().y, kStandY, 0.01);
  EXPECT_TRUE(rig.state->Idle);
  EXPECT_FALSE(rig.state->InAir || rig.state->Walking || rig.state->Running);
  EXPECT_EQ(rig.controller->PlayerVelocity, 0);
}

// Every speed of the controller is a displacement divided by the frame time: a frame in which no
// time passes (time scale 0, as under the death screen) must leave the player as it was.
TEST(PlayerController, AFrameWithoutTimeMovesNothingAndKeepsEveryValueFinite) {
  Rig rig(Level());
  ASSERT_TRUE(rig.Settle());
  rig.Stick(0, 1);
  rig.Frames(30);
  Vec3 p = rig.position(), v = rig.controller->Velocity;
  float measured = rig.controller->PlayerVelocity;
  rig.engine.time().timeScale = 0;
  rig.Frames(10);
  EXPECT_EQ(rig.position(), p);
  EXPECT_EQ(rig.controller->Velocity, v);
  EXPECT_EQ(rig.controller->PlayerVelocity, measured);
  rig.engine.time().timeScale = 1;
  rig.Frames(10);
  EXPECT_TRUE(std::isfinite(rig.controller->Velocity.z));
  EXPECT_GT(rig.position().z, p.z);
}

TEST(PlayerController, HorizontalVelocityEasesByTenTimesTheFrameTime) {
  Rig rig(Level());
  ASSERT_TRUE(rig.Settle());
  rig.controller->Velocity.x = 6;
  // With the stick at rest, each frame of 1/60 s closes a sixth of the gap to standing still:
  // 6 m/s becomes 5, 25/6, 125/36, ..., and the player covers a sixtieth of each.
  const float speeds[] = {5.0f, 4.1667f, 3.4722f, 2.8935f, 2.4113f, 2.0094f};
  const float covered[] = {0.08333f, 0.15278f, 0.21065f, 0.25887f, 0.29906f, 0.33255f};
  const float startX = rig.position().x;
  for (int frame = 0; frame < 6; frame++) {
    SCOPED_TRACE(frame + 1);
    rig.Frames(1);
    EXPECT_NEAR(rig.controller->Velocity.x, speeds[frame], 1e-3);
    EXPECT_NEAR(rig.controller->xzPlayerVelocity, speeds[frame], 1e-2);
    EXPECT_NEAR(rig.position().x - startX, covered[frame], 1e-4);
  }
}

TEST(PlayerController, HalfStrengthStraightAheadReachesFullSpeed) {
  Rig rig(Level());
  ASSERT_TRUE(rig.Settle());
  rig.Stick(0, 0.5f);
  rig.Frames(90);
  EXPECT_EQ(rig.controller->Speed, rig.controller->WalkSpeed);  // a push of 0.5 walks
  EXPECT_NEAR(rig.controller->xzPlayerVelocity, rig.controller->WalkSpeed, 0.01);
  EXPECT_NEAR(rig.controller->Velocity.z, rig.controller->WalkSpeed, 0.01);
  EXPECT_NEAR(rig.controller->Velocity.x, 0, 1e-4);
  EXPECT_TRUE(rig.state->Walking);
  EXPECT_FALSE(rig.state->Idle || rig.state->Running);
}

TEST(PlayerController, RunTestOpensASectorOfRunJoystickAngleAroundStraightAhead) {
  struct Case {
    float angle, x, y;
    bool run;
  };
  auto m = [](float x, float y) { return std::sqrt(x * x + y * y); };
  for (const Case& c : {Case{90, 0.5f, 0.5f, true}, Case{90, 0.45f, 0.45f, false}, Case{90, 0, 1, true},
                        Case{90, 0.75f, 0.66f, false}, Case{90, 0, -1, false}, Case{90, 0, 0.7f, false},
                        Case{180, 1, 0, true}, Case{180, -0.99f, 0.1f, true}, Case{180, 0.99f, -0.1f, false},
                        Case{180, 0, -1, false}, Case{270, 0, -1, false}, Case{270, 0.8f, -0.6f, true},
                        Case{360, 0, -1, true}, Case{360, -0.6f, -0.8f, true}, Case{360, 0.4f, 0.4f, false},
                        Case{0, 0, 1, true}, Case{0, 0.001f, 1, false}}) {
    EXPECT_EQ(PlayerController::RunTest(c.angle, c.x, c.y, m(c.x, c.y)), c.run)
        << "angle " << c.angle << " joystick " << c.x << ", " << c.y;
  }
}

TEST(PlayerController, SpeedChoiceOnTheGroundFollowsTheRunTest) {
  struct Case {
    float angle, x, y;
    bool run;
  };
  for (const Case& c : {Case{90, 0.5f, 0.5f, true}, Case{90, 0.45f, 0.45f, false}, Case{90, 0, -1, false},
                        Case{180, 0, -1, false}, Case{360, 0, -1, true}, Case{180, 1, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << " joystick " << c.x << ", " << c.y);
    Rig rig(Level("[]", Json{{"components", {{"PlayerController", {{"RunJoystickAngle", c.angle}}}}}}.dump()));
    ASSERT_TRUE(rig.Settle());
    rig.Stick(c.x, c.y);
    rig.Frames(2);
    EXPECT_EQ(rig.controller->Speed, c.run ? rig.controller->RunSpeed : rig.controller->WalkSpeed);
  }
}

TEST(PlayerController, MeasuredSpeedIsRoundedToHundredthsWithHalvesToEven) {
  struct Case {
    float speed, rounded;
  };
  for (const Case& c : {Case{2.125f, 2.12f}, Case{2.375f, 2.38f}, Case{0.625f, 0.62f}, Case{0.875f, 0.88f},
                        Case{4.0f, 4.0f}, Case{0, 0}}) {
    SCOPED_TRACE(c.speed);
    Rig rig(Level());
    rig.Frames(1);
    // A frame of 1/64 s, in which the player moved exactly speed/64 along x: every step exact.
    rig.engine.time().deltaTime = 1.0f / 64;
    Vec3 start{0, 5, 0};
    rig.player->transform().SetPosition(start);
    rig.controller->GetPlayerVelocity();
    rig.player->transform().SetPosition(start + Vec3{c.speed / 64, 0, 0});
    rig.controller->GetPlayerVelocity();
    EXPECT_EQ(rig.controller->PlayerVelocity, c.rounded);
    EXPECT_EQ(rig.controller->xzPlayerVelocity, c.speed);  // not rounded
    EXPECT_EQ(rig.controller->yVelocity, 0);
  }
}

TEST(PlayerController, AFallOfMoreThanAFifthOfASecondRaisesLandedAndPlaysOneLandingSound) {
  struct Case {
    const char* what;
    float height;         // of the feet above the ground at the start
    float jumpVelocity;   // a jump from the ground instead, when > 0
    bool landed;
  };
  for (const Case& c : {Case{"a drop of 2", 2, 0, true}, Case{"a drop of 0.6", 0.6f, 0, true},
                        Case{"a drop of 0.2", 0.2f, 0, false}, Case{"a short hop", 0, 3, false},
                        Case{"a full jump", 0, 7, true}}) {
    SCOPED_TRACE(c.what);
    Rig rig(Level());
    if (c.jumpVelocity > 0) {
      ASSERT_TRUE(rig.Settle());
      rig.Frames(10);
      rig.controller->JumpVelocity = c.jumpVelocity;
      rig.input->Jump();
    } else {
      rig.player->transform().SetPosition({0, kStandY + c.height, 0});
      rig.Frames(3);  // the first frames probe from the origin
    }
    bool everLanded = false;
    for (int i = 0; i < 120; i++) {
      rig.Frames(1);
      everLanded = everLanded || rig.controller->Landed();
    }
    EXPECT_EQ(everLanded, c.landed);
    EXPECT_EQ(rig.controller->Landed(), c.landed);  // raised until the player next leaves the ground
    EXPECT_EQ(rig.Played("land"), c.landed ? 1 : 0);
    EXPECT_EQ(rig.controller->FreeFallTimer, 0);
  }
}

TEST(PlayerController, LandedFallsWhenThePlayerLeavesTheGroundAgain) {
  Rig rig(Level());
  rig.player->transform().SetPosition({0, kStandY + 2, 0});
  rig.Frames(90);
  ASSERT_TRUE(rig.controller->Landed());
  rig.input->Jump();
  rig.Frames(10);
  EXPECT_FALSE(rig.controller->Landed());
  rig.Frames(90);
  EXPECT_TRUE(rig.controller->Landed());
  EXPECT_EQ(rig.Played("land"), 2);
}

TEST(PlayerController, WalkingOffALedgeKeepsTheHorizontalVelocityLimitedToRunPlusStrafeSpeed) {
  Json level = Level(R"([{"name": "High", "position": [0, 3, 0], "scale": [4, 1, 4], "components": {"BoxCollider": {}}}])",
                     R"({"position": [0, 4.58, 0]})");
  Rig rig(level);
  ASSERT_TRUE(rig.Settle());
  rig.Stick(0, 1);
  float limit = rig.controller->RunSpeed + rig.controller->StrafeSpeed;
  bool wasAirborne = false;
  for (int i = 0; i < 120 && rig.position().y > 2; i++) {
    rig.Frames(1);
    if (!rig.controller->IsGrounded) {
      wasAirborne = true;
      Vec3 v = rig.controller->Velocity;
      EXPECT_LE(std::sqrt(v.x * v.x + v.z * v.z), limit + 1e-3);
      EXPECT_GT(v.z, 1);  // momentum carried over
    }
  }
  EXPECT_TRUE(wasAirborne);
}

TEST(PlayerController, GroundSteeperThanTheLimitSlidesThePlayerDownWithAPushGrowingTo150) {
  // A 55-degree slope; the player drops onto it from above, 29.4 up. (Steeper than 60 degrees
  // the ground sits farther below the capsule than the foot probe's 2 x skin width reaches.)
  Rig rig(Level("[" + Slope("Steep", 55, {0, 0, 0}) + "]", R"({"position": [20, 31, 0]})"));
  rig.Stick(0, 1);  // ignored while sliding down
  std::vector<float> multipliers;
  bool slid = false;
  for (int i = 0; i < 240; i++) {
    rig.Frames(1);
    if (rig.state->SlopeSliding) {
      slid = true;
      multipliers.push_back(Declared<float>(*rig.controller, "_SlopeMultiplier"));
      EXPECT_EQ(Declared<Vec3>(*rig.controller, "_MoveVector"), Vec3{});
      EXPECT_TRUE(rig.state->Idle);
      EXPECT_FALSE(rig.state->Walking || rig.state->Running || rig.state->InAir);
      EXPECT_EQ(Declared<Vec3>(*rig.controller, "_SlopeMoveVector").y, 0);
      EXPECT_LT(Declared<Vec3>(*rig.controller, "_SlopeMoveVector").x, 0);  // down the slope, towards -x
    } else if (slid) {
      break;
    }
  }
  ASSERT_TRUE(slid);
  ASSERT_GE(multipliers.size(), 14u);
  for (size_t i = 0; i < 13; i++) EXPECT_EQ(multipliers[i], 20 + 10 * static_cast<float>(i)) << i;
  for (size_t i = 13; i < multipliers.size(); i++) EXPECT_EQ(multipliers[i], 150) << i;
  // On the level ground at the foot of the slope the push stops.
  rig.Frames(10);
  EXPECT_FALSE(rig.state->SlopeSliding);
  EXPECT_EQ(Declared<float>(*rig.controller, "_SlopeMultiplier"), 10);
  EXPECT_EQ(Declared<Vec3>(*rig.controller, "_SlopeMoveVector"), Vec3{});
}

TEST(PlayerController, WalkingDownASlopeWithinTheLimitKeepsTheGround) {
  // A 25-degree slope falling towards -x; the player walks down it.
  Rig rig(Level("[" + Slope("Gentle", 25, {0, 0, 0}) + "]", R"({"position": [6, 4.5, 0], "rotation": [0, -90, 0]})"));
  ASSERT_TRUE(rig.Settle());
  rig.Frames(20);
  ASSERT_GT(Declared<float>(*rig.controller, "_SlopeAngle"), 20);
  rig.Stick(0, 1);
  int airborne = 0;
  for (int i = 0; i < 45; i++) {
    rig.Frames(1);
    if (!rig.controller->IsGrounded) airborne++;
  }
  EXPECT_EQ(airborne, 0);
  EXPECT_LT(rig.position().x, 4.5f);
}

TEST(PlayerController, GroundOutsideGroundLayerIsNeverGround) {
  // The player stands on a block of layer 3, not in GroundLayer: the mover holds it up, but
  // for the controller it stays in the air and gravity keeps adding up.
  Rig rig(Level(R"([{"name": "Other", "layer": 3, "position": [0, 2, 0], "scale": [4, 1, 4], "components": {"BoxCollider": {}}}])",
                R"({"position": [0, 3.58, 0]})"));
  rig.Frames(30);
  float y = rig.position().y;
  float vy = rig.controller->Velocity.y;
  rig.Frames(30);
  EXPECT_FALSE(rig.controller->IsGrounded);
  EXPECT_TRUE(rig.state->InAir);
  EXPECT_NEAR(rig.position().y, y, 0.01);
  EXPECT_NEAR(rig.controller->Velocity.y, vy - 10, 0.01);  // half a second of gravity -20
}

TEST(PlayerController, FirstFrameProbesFromTheWorldOrigin) {
  Rig rig(Level("[]", R"({"position": [5, 1.08, 5]})"));
  EXPECT_EQ(rig.controller->SphereCastPosition, Vec3{});
  rig.Frames(1);
  Vec3 expected = rig.position() - Vec3{0, 0.5f, 0};
  EXPECT_NEAR(rig.controller->SphereCastPosition.x, expected.x, 1e-5);
  EXPECT_NEAR(rig.controller->SphereCastPosition.y, expected.y, 1e-5);
  EXPECT_NEAR(rig.controller->SphereCastPosition.z, expected.z, 1e-5);
}

TEST(PlayerController, FrontCollisionSeesWhatLiesDirectlyAhead) {
  Rig rig(Level(R"([{"name": "Wall", "position": [0, 1.5, 3], "scale": [6, 3, 1], "components": {"BoxCollider": {}}}])"));
  ASSERT_TRUE(rig.Settle());
  EXPECT_FALSE(rig.controller->FrontCollision);
  rig.Stick(0, 1);
  rig.Frames(60);
  EXPECT_TRUE(rig.controller->FrontCollision);
  EXPECT_NEAR(rig.controller->PlayerVelocity, 0, 0.01);  // pushing against the wall
}

TEST(PlayerController, AboveDistanceCheckIsTheFreeSpaceAboveTheCapsule) {
  struct Case {
    float ceiling;  // bottom of a slab above the ground; 0 for none
    float expected;
  };
  // Standing: centre at 1.08, top of the capsule at 2.08, skin 0.08.
  for (const Case& c : {Case{0, 1 + 2 * 0.08f}, Case{3, 3 - 1.08f - 1 - 0.08f}, Case{2.5f, 2.5f - 1.08f - 1 - 0.08f}}) {
    SCOPED_TRACE(c.ceiling);
    std::string pieces = "[]";
    if (c.ceiling > 0)
      pieces = Json::array({Json{{"name", "Ceiling"}, {"position", {0, c.ceiling + 0.5f, 0}}, {"scale", {6, 1, 6}},
                                 {"components", {{"BoxCollider", Json::object()}}}}})
                   .dump();
    Rig rig(Level(pieces));
    ASSERT_TRUE(rig.Settle());
    rig.Frames(5);
    EXPECT_NEAR(rig.controller->AboveDistanceCheck, c.expected, 0.01);
  }
}

}  // namespace
}  // namespace fc::playertest
