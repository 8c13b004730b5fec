// Crouching (the toggle and the easing of capsule, eye and body) and the jump's rules.
#include "tests/player/PlayerTestSupport.h"

namespace fc::playertest {
namespace {

// A slab whose underside is `height` above the ground, over x from -3 to 3 and z from `z0` on.
std::string Ceiling(float height, float z0 = -3, float length = 6) {
  return Json{{"name", "Ceiling"},
              {"position", {0, height + 0.5f, z0 + length / 2}},
              {"scale", {6, 1, length}},
              {"components", {{"BoxCollider", Json::object()}}}}
      .dump();
}

TEST(PlayerPosture, CrouchingEasesTheCapsuleEyeAndBodyKeepingTheFeetInPlace) {
  Rig rig(Level());
  ASSERT_TRUE(rig.Settle());
  rig.Frames(30);
  Transform& camera = rig.player->transform().GetChild(0)->gameObject().transform();
  // Standing: the eye rests 0.1 below the top of the capsule, 0.9 above the position.
  EXPECT_NEAR(camera.position().y - rig.position().y, 0.9f, 1e-3);
  float feet = rig.position().y - rig.mover->height / 2;
  rig.controller->Crouch();
  EXPECT_TRUE(rig.controller->IsCrouching);
  EXPECT_TRUE(rig.state->Crouching);
  EXPECT_EQ(Declared<float>(*rig.controller, "_TargetHeight"), 1);  // CrouchHeight
  rig.Frames(120);
  EXPECT_NEAR(rig.mover->height, 1, 1e-3);
  EXPECT_NEAR(rig.position().y - rig.mover->height / 2, feet, 0.01);
  // Crouched: the eye 0.1 below the top of the capsule of height 1, 0.4 above the position.
  EXPECT_NEAR(camera.position().y - rig.position().y, 0.4f, 1e-3);
  rig.controller->Crouch();
  EXPECT_FALSE(rig.controller->IsCrouching);
  EXPECT_FALSE(rig.state->Crouching);
  rig.Frames(120);
  EXPECT_NEAR(rig.mover->height, 2, 1e-3);
  EXPECT_NEAR(rig.position().y, kStandY, 0.01);
}

// The bottom is held by lifting the body with the height of this step but the position of the
// last, so over a whole change of height it ends (H - T) x 7 x fixed step / 2 higher: 0.07 here.
TEST(PlayerPosture, CrouchingInTheAirShrinksTheCapsuleWithItsBottomHeld) {
  Rig rig(Level("[]", R"({"position": [0, 30, 0], "components": {"PlayerController": {"Gravity": -0.0001}}})"));
  rig.Frames(3);
  float bottom = rig.position().y - rig.mover->height / 2;
  rig.controller->Crouch();
  EXPECT_TRUE(rig.controller->IsCrouching);
  rig.Frames(60);
  EXPECT_FALSE(rig.controller->IsGrounded);
  EXPECT_LT(rig.mover->height, 1.1f);
  EXPECT_NEAR(rig.position().y - rig.mover->height / 2, bottom + 0.07f, 0.005);
}

TEST(PlayerPosture, UnderALowCeilingThePlayerStaysCrouchedUntilThereIsRoom) {
  // A ceiling 1.5 above the ground from z = 2 on; crouched (height 1) the player fits under it.
  Rig rig(Level("[" + Ceiling(1.5f, 2, 8) + "]"));
  ASSERT_TRUE(rig.Settle());
  rig.controller->Crouch();
  rig.Frames(60);
  rig.Stick(0, 1);
  rig.Frames(150);  // crouch-walk in, at CrouchSpeed
  rig.Stick(0, 0);
  rig.Frames(20);
  ASSERT_GT(rig.position().z, 4);
  ASSERT_LT(rig.position().z, 8);
  EXPECT_FALSE(rig.controller->HasRoomToStand());
  rig.controller->Crouch();
  EXPECT_TRUE(rig.controller->IsCrouching);
  EXPECT_TRUE(rig.state->Crouching);
  rig.Frames(30);
  EXPECT_LT(rig.mover->height, 1.1f);
  // Out the far side, the same press stands the player up.
  rig.Stick(0, 1);
  rig.Frames(200);
  rig.Stick(0, 0);
  rig.Frames(10);
  ASSERT_GT(rig.position().z, 11);
  EXPECT_TRUE(rig.controller->HasRoomToStand());
  rig.controller->Crouch();
  EXPECT_FALSE(rig.controller->IsCrouching);
  rig.Frames(120);
  EXPECT_NEAR(rig.mover->height, 2, 1e-3);
}

TEST(PlayerPosture, CrouchWalkingBelowWalkSpeedCountsAsIdle) {
  Rig rig(Level());
  ASSERT_TRUE(rig.Settle());
  rig.controller->Crouch();
  rig.Stick(0, 1);
  rig.Frames(90);
  EXPECT_EQ(rig.controller->Speed, rig.controller->CrouchSpeed);
  EXPECT_NEAR(rig.controller->xzPlayerVelocity, rig.controller->CrouchSpeed, 0.05);
  EXPECT_TRUE(rig.state->Idle);
  EXPECT_FALSE(rig.state->Walking);
  EXPECT_EQ(rig.Played("footstep_1") + rig.Played("footstep_2"), 0);
}

TEST(PlayerPosture, JumpIsRefusedWhenCrouchedOnSteepMovingGroundOrWithoutHeadroom) {
  struct Case {
    const char* what;
    std::string pieces, patch;
    bool crouch;
    bool granted;
  };
  const std::string steep = R"([{"name": "Steep", "position": [0, 0, 0], "rotation": [0, 0, 55], "scale": [20, 1, 10],
                                  "components": {"BoxCollider": {}}}])";
  for (const Case& c : {
           Case{"standing on level ground", "[]", "{}", false, true},
           Case{"crouched, not allowed", "[]", "{}", true, false},
           Case{"crouched, allowed", "[]", R"({"components": {"PlayerController": {"JumpWhileCrouching": true}}})", true,
                true},
           Case{"a ceiling just above the head", "[" + Ceiling(2.3f) + "]", "{}", false, false},
           Case{"sliding down steep ground", steep, R"({"position": [2, 5.5, 0]})", false, false},
       }) {
    SCOPED_TRACE(c.what);
    Rig rig(Level(c.pieces, c.patch));
    if (std::string(c.what).find("steep") != std::string::npos) {
      for (int i = 0; i < 120 && !rig.state->SlopeSliding; i++) rig.Frames(1);
      ASSERT_TRUE(rig.state->SlopeSliding);
      rig.Frames(3);
      ASSERT_GT(rig.controller->PlayerVelocity, 0);
    } else {
      ASSERT_TRUE(rig.Settle());
      if (c.crouch) rig.controller->Crouch();
      rig.Frames(60);
    }
    rig.controller->Velocity.y = -2;
    rig.controller->Jump();
    EXPECT_TRUE(Declared<bool>(*rig.controller, "_Jump"));  // every request that reaches the rules
    EXPECT_EQ(rig.controller->Velocity.y == rig.controller->JumpVelocity, c.granted);
    EXPECT_EQ(rig.Played("jump"), c.granted ? 1 : 0);
  }
}

TEST(PlayerPosture, ARefusedJumpKeepsTheStickToGroundPushOffUntilTheNextLanding) {
  Rig rig(Level());
  ASSERT_TRUE(rig.Settle());
  rig.controller->Crouch();
  rig.Frames(30);
  rig.controller->Jump();
  EXPECT_TRUE(Declared<bool>(*rig.controller, "_Jump"));
  rig.Frames(60);
  EXPECT_TRUE(Declared<bool>(*rig.controller, "_Jump"));  // still on the ground: no landing has cleared it
  rig.controller->Crouch();
  rig.Frames(60);
  rig.controller->Jump();  // a real jump, then the landing
  rig.Frames(90);
  EXPECT_FALSE(Declared<bool>(*rig.controller, "_Jump"));
}

TEST(PlayerPosture, JumpNeedsCanDefaultJump) {
  Rig rig(Level());
  ASSERT_TRUE(rig.Settle());
  rig.controller->CanDefaultJump = false;
  rig.controller->Jump();
  EXPECT_FALSE(Declared<bool>(*rig.controller, "_Jump"));
  EXPECT_EQ(rig.controller->Velocity.y, -2);
}

TEST(PlayerPosture, ExactlyAirJumpsJumpsAreGrantedInTheAir) {
  struct Case {
    int airJumps;
    bool walkOffALedge;
  };
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{1, true}}) {
    SCOPED_TRACE(testing::Message() << "AirJumps " << c.airJumps << (c.walkOffALedge ? " off a ledge" : " after a jump"));
    // A weak gravity keeps the player in the air for all the presses.
    Json patch = {{"components", {{"PlayerController", {{"AirJumps", c.airJumps}, {"Gravity", -2}}}}}};
    std::string pieces = "[]";
    if (c.walkOffALedge) {
      pieces = R"([{"name": "High", "position": [0, 9.5, 0], "scale": [4, 1, 4], "components": {"BoxCollider": {}}}])";
      patch["position"] = {0, 11.08, 0};
    }
    Rig rig(Level(pieces, patch.dump()));
    ASSERT_TRUE(rig.Settle());
    rig.Frames(10);
    int granted = 0;
    if (c.walkOffALedge) {
      rig.Stick(0, 1);
      for (int i = 0; i < 120 && rig.controller->IsGrounded; i++) rig.Frames(1);
      rig.Stick(0, 0);
    } else {
      rig.controller->Jump();
      granted += rig.controller->Velocity.y == rig.controller->JumpVelocity;
    }
    rig.Frames(15);
    ASSERT_FALSE(rig.controller->IsGrounded);
    for (int press = 0; press < 4; press++) {
      rig.controller->Velocity.y = -1;
      rig.controller->Jump();
      granted += rig.controller->Velocity.y == rig.controller->JumpVelocity;
      rig.Frames(8);
      ASSERT_FALSE(rig.controller->IsGrounded);
    }
    EXPECT_EQ(granted, (c.walkOffALedge ? 0 : 1) + c.airJumps);
    EXPECT_EQ(rig.Played("jump"), granted);
    // Touching the ground restores them.
    for (int i = 0; i < 600 && !rig.controller->IsGrounded; i++) rig.Frames(1);
    rig.Frames(2);
    EXPECT_EQ(Declared<int>(*rig.controller, "_AirJumps"), c.airJumps);
  }
}

TEST(PlayerPosture, InTheAirTheSpeedEasesTowardsTheStrafeSpeed) {
  // Each airborne frame of 1/60 s closes a sixth of the gap between the ground speed and the
  // strafe speed: standing from WalkSpeed 4 towards StrafeSpeed 3, crouched from CrouchSpeed 2
  // towards CrouchStrafeSpeed 1.5.
  struct Case {
    bool crouched;
    float speeds[3];  // in the first three airborne frames
  };
  for (const Case& c : {Case{false, {3.8333f, 3.6944f, 3.5787f}}, Case{true, {1.9167f, 1.8472f, 1.7894f}}}) {
    SCOPED_TRACE(c.crouched ? "crouched" : "standing");
    Rig rig(Level());
    ASSERT_TRUE(rig.Settle());
    rig.Frames(5);
    if (c.crouched) rig.controller->Crouch();
    rig.Frames(2);
    rig.controller->JumpWhileCrouching = true;
    rig.controller->Jump();
    for (int i = 0; i < 30 && rig.controller->IsGrounded; i++) rig.Frames(1);
    for (float speed : c.speeds) {
      ASSERT_FALSE(rig.controller->IsGrounded);
      EXPECT_NEAR(rig.controller->Speed, speed, 1e-3);
      rig.Frames(1);
    }
  }
}

}  // namespace
}  // namespace fc::playertest
