// Climbing: clinging to a surface of ClimbingLayer, moving along it, the ceiling rule, and the
// push off the wall.
#include "tests/player/PlayerTestSupport.h"

namespace fc::playertest {
namespace {

// A climbable wall (layer 8) whose face is at z = 2.5, `height` tall; optionally on layer 0.
std::string Wall(float height = 6, int layer = 8) {
  return Json{{"name", "Wall"},
              {"layer", layer},
              {"position", {0, height / 2, 3}},
              {"scale", {6, height, 1}},
              {"components", {{"BoxCollider", Json::object()}}}}
      .dump();
}
// A slab whose underside is 3.5 above the ground, over the foot of the wall.
constexpr const char* kCeiling =
    R"({"name": "Ceiling", "position": [0, 4, 1], "scale": [6, 1, 3], "components": {"BoxCollider": {}}})";
// The player touching the wall's face: the capsule's front 0.04 from it.
constexpr const char* kAtTheWall = R"({"position": [0, 1.08, 1.96]})";

// Walks into the wall until the player climbs; false when it never does.
bool WalkIntoTheWall(Rig& rig) {
  rig.Stick(0, 1);
  for (int i = 0; i < 120; i++) {
    rig.Frames(1);
    if (rig.state->Climbing) return true;
  }
  return false;
}

TEST(PlayerClimbing, WalkingIntoAClimbableWallClimbsItAtClimbingSpeed) {
  Rig rig(Level("[" + Wall() + "]"));
  ASSERT_TRUE(rig.Settle());
  ASSERT_TRUE(WalkIntoTheWall(rig));
  EXPECT_TRUE(Declared<bool>(*rig.climbing, "_Climbing"));
  EXPECT_FALSE(rig.controller->DefaultMovement);
  EXPECT_FALSE(rig.controller->CanDefaultMove);
  EXPECT_FALSE(rig.controller->CanDefaultJump);
  EXPECT_NEAR(Declared<Vec3>(*rig.climbing, "_HitNormal").z, -1, 1e-3);
  EXPECT_NEAR(Declared<Vec3>(*rig.climbing, "_Dir").y, 1, 1e-3);  // right x normal: up for a wall ahead
  EXPECT_GT(Declared<float>(*rig.climbing, "NormalAngle"), 90);
  rig.Frames(20);
  EXPECT_TRUE(rig.state->Climbing);
  EXPECT_TRUE(rig.state->Idle);
  EXPECT_NEAR(rig.controller->yVelocity, rig.climbing->ClimbingSpeed, 1e-3);
  EXPECT_NEAR(rig.controller->Velocity.y, rig.climbing->ClimbingSpeed, 1e-4);
  EXPECT_EQ(rig.controller->FreeFallTimer, 0);
}

TEST(PlayerClimbing, SidewaysInputMovesAlongTheWallAtAThirdOfTheSpeed) {
  Rig rig(Level("[" + Wall() + "]"));
  ASSERT_TRUE(rig.Settle());
  ASSERT_TRUE(WalkIntoTheWall(rig));
  rig.Frames(20);
  ASSERT_FALSE(rig.controller->IsGrounded);
  for (float x : {1.0f, -1.0f}) {
    SCOPED_TRACE(x);
    rig.Stick(x, 0);
    rig.Frames(10);
    ASSERT_TRUE(rig.state->Climbing);
    // The velocity climbing writes (after the controller in this frame): a third of the
    // climbing speed of 3...
    EXPECT_NEAR(rig.controller->Velocity.x, x * 0.9f, 1e-4);
    EXPECT_NEAR(rig.controller->Velocity.y, 0, 1e-6);
    // ... of which the controller's easing of the horizontal velocity lets five sixths through
    // at 60 frames a second.
    EXPECT_NEAR(rig.controller->xzPlayerVelocity, 0.75f, 1e-3);
    EXPECT_NEAR(rig.controller->yVelocity, 0, 1e-3);
  }
}

TEST(PlayerClimbing, AClimbingPlayerHangsWithoutGravity) {
  Rig rig(Level("[" + Wall() + "]"));
  ASSERT_TRUE(rig.Settle());
  ASSERT_TRUE(WalkIntoTheWall(rig));
  rig.Frames(20);
  rig.Stick(0, 0);
  rig.Frames(2);
  Vec3 p = rig.position();
  rig.Frames(60);
  EXPECT_TRUE(rig.state->Climbing);
  EXPECT_FALSE(rig.controller->IsGrounded);
  EXPECT_NEAR(Distance(rig.position(), p), 0, 1e-4);
  EXPECT_EQ(rig.controller->FreeFallTimer, 0);
  EXPECT_EQ(rig.controller->Velocity, Vec3{});
}

TEST(PlayerClimbing, OnTheGroundOnlyInputIntoTheSurfaceWithoutCrouchingClimbs) {
  struct Case {
    const char* what;
    float x, y;
    bool crouch;
    bool climbs;
  };
  for (const Case& c : {Case{"joystick at rest", 0, 0, false, false}, Case{"into the wall", 0, 1, false, true},
                        Case{"along the wall", 1, 0, false, false}, Case{"crouched", 0, 1, true, false}}) {
    SCOPED_TRACE(c.what);
    Rig rig(Level("[" + Wall() + "]", kAtTheWall));
    ASSERT_TRUE(rig.Settle());
    if (c.crouch) rig.controller->Crouch();
    rig.Frames(30);
    rig.Stick(c.x, c.y);
    rig.Frames(10);
    EXPECT_EQ(rig.state->Climbing, c.climbs);
    EXPECT_EQ(rig.controller->DefaultMovement, !c.climbs);
  }
}

TEST(PlayerClimbing, JumpingAgainstAClimbableWallClingsWithoutInput) {
  Rig rig(Level("[" + Wall() + "]", kAtTheWall));
  ASSERT_TRUE(rig.Settle());
  rig.Frames(10);
  EXPECT_FALSE(rig.state->Climbing);
  rig.input->Jump();
  EXPECT_EQ(rig.Played("jump"), 1);
  bool clung = false;
  for (int i = 0; i < 30 && !clung; i++) {
    rig.Frames(1);
    clung = rig.state->Climbing;
  }
  ASSERT_TRUE(clung);
  rig.Frames(3);
  float y = rig.position().y;
  rig.Frames(60);
  EXPECT_NEAR(rig.position().y, y, 1e-4);
  EXPECT_GT(y, kStandY + 0.05f);
}

TEST(PlayerClimbing, CrouchingInTheAirKeepsTheClimbingState) {
  Rig rig(Level("[" + Wall() + "]"));
  ASSERT_TRUE(rig.Settle());
  ASSERT_TRUE(WalkIntoTheWall(rig));
  rig.Frames(20);
  rig.controller->Crouch();
  rig.Frames(10);
  EXPECT_TRUE(rig.state->Climbing);
}

TEST(PlayerClimbing, AWallOutsideClimbingLayerIsNeverClimbed) {
  Rig rig(Level("[" + Wall(6, 0) + "]"));
  ASSERT_TRUE(rig.Settle());
  EXPECT_FALSE(WalkIntoTheWall(rig));
  EXPECT_TRUE(rig.controller->FrontCollision);
  EXPECT_TRUE(rig.controller->DefaultMovement);
}

TEST(PlayerClimbing, AtACeilingUpwardInputIsIgnoredButDownwardAndSidewaysWork) {
  Rig rig(Level("[" + Wall() + ", " + kCeiling + "]"));
  ASSERT_TRUE(rig.Settle());
  ASSERT_TRUE(WalkIntoTheWall(rig));
  rig.Frames(90);  // up until the head is at the ceiling
  ASSERT_TRUE(rig.state->Climbing);
  EXPECT_LT(rig.controller->AboveDistanceCheck, 2 * rig.mover->skinWidth);
  EXPECT_EQ(rig.controller->Velocity.y, 0);
  EXPECT_NEAR(rig.controller->yVelocity, 0, 1e-3);
  EXPECT_GT(rig.position().y, 2.3f);
  rig.Stick(1, 1);
  rig.Frames(5);
  EXPECT_EQ(rig.controller->Velocity.y, 0);
  EXPECT_NEAR(rig.controller->Velocity.x, 0.9f, 1e-4);  // a third of the climbing speed
  rig.Stick(0, -1);
  rig.Frames(5);
  EXPECT_NEAR(rig.controller->yVelocity, -rig.climbing->ClimbingSpeed, 1e-3);
}

TEST(PlayerClimbing, AJumpWhileClimbingPushesOffTheWallAndUp) {
  Rig rig(Level("[" + Wall() + "]"));
  ASSERT_TRUE(rig.Settle());
  ASSERT_TRUE(WalkIntoTheWall(rig));
  rig.Frames(20);
  rig.Stick(0, 0);
  rig.Frames(2);
  Vec3 p = rig.position();
  rig.input->Jump();
  EXPECT_EQ(rig.Played("jump"), 1);
  EXPECT_NE(rig.controller->Velocity.y, rig.controller->JumpVelocity);  // the controller's own jump did not act
  Vec3 push = Declared<Vec3>(*rig.climbing, "_ClimbJumpVector");
  EXPECT_NEAR(push.x, 0, 1e-4);
  // ClimbJumpVelocity 4: up at twice it, back off the wall (towards -z) at it.
  EXPECT_NEAR(push.y, 8, 1e-4);
  EXPECT_NEAR(push.z, -4, 1e-3);
  rig.Frames(1);
  EXPECT_NEAR(rig.controller->Velocity.y, 8, 1e-4);
  rig.Frames(10);
  EXPECT_LT(rig.position().z, p.z - 0.3f);
  EXPECT_GT(rig.position().y, p.y + 0.5f);
  // Off the wall, the climb is over and its push forgotten.
  EXPECT_FALSE(rig.state->Climbing);
  EXPECT_EQ(Declared<Vec3>(*rig.climbing, "_ClimbJumpVector"), Vec3{});
  EXPECT_TRUE(rig.controller->DefaultMovement);
  EXPECT_TRUE(rig.controller->CanDefaultJump);
}

TEST(PlayerClimbing, ClimbingOverTheTopEndsTheClimbOnTopOfTheBlock) {
  Json block = {{"name", "Block"},     {"layer", 8},
                {"position", {0, 1, 4}}, {"scale", {6, 2, 3}},
                {"components", {{"BoxCollider", Json::object()}}}};
  Rig rig(Level("[" + block.dump() + "]"));
  ASSERT_TRUE(rig.Settle());
  ASSERT_TRUE(WalkIntoTheWall(rig));
  bool onTop = false;
  for (int i = 0; i < 240 && !onTop; i++) {
    rig.Frames(1);
    onTop = !rig.state->Climbing && rig.controller->IsGrounded && rig.position().y > 2.5f;
  }
  ASSERT_TRUE(onTop);
  rig.Stick(0, 0);
  rig.Frames(30);
  EXPECT_TRUE(rig.controller->DefaultMovement);
  EXPECT_NEAR(rig.position().y, 2 + kStandY, 0.02);
  EXPECT_GT(rig.position().z, 2.5f);
  EXPECT_LT(rig.position().z, 5.5f);
}

}  // namespace
}  // namespace fc::playertest
