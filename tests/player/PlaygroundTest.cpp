// The Playground scene: every movement of the walking player has its place in it.
#include "engine/core/Paths.h"
#include "engine/script/InputScriptPlayer.h"
#include "game/player/CrouchButton.h"
#include "game/player/JumpButton.h"
#include "game/player/SprintButton.h"
#include "tests/player/PlayerTestSupport.h"

namespace fc::playertest {
namespace {

Json Playground() { return SceneLoader::ReadFile(std::string(FARECITY_SOURCE_DIR) + "/scenes/Playground.json"); }

TEST(Playground, LoadsWithThePlayerItsControlsAndTheirLinks) {
  Rig rig(Playground());
  ASSERT_TRUE(rig.controller && rig.input && rig.state && rig.audio && rig.sliding && rig.climbing && rig.look);
  EXPECT_TRUE(rig.input->Joystick);
  EXPECT_TRUE(Declared<bool>(*rig.input, "SlidingEnabled") && Declared<bool>(*rig.input, "ClimbingEnabled"));
  EXPECT_TRUE(rig.audio->AudioSource);
  const Json player = ObjectPath(rig.player);  // the buttons' input manager, as the report names it
  EXPECT_EQ(Declared(*rig.engine.FindActiveByName("Canvas/JumpButton")->GetComponent<JumpButton>(), "_InputManager"), player);
  EXPECT_EQ(Declared(*rig.engine.FindActiveByName("Canvas/CrouchButton")->GetComponent<CrouchButton>(), "_InputManager"), player);
  EXPECT_EQ(Declared(*rig.engine.FindActiveByName("Canvas/SprintButton")->GetComponent<SprintButton>(), "_InputManager"), player);
  ASSERT_TRUE(rig.Settle());
  EXPECT_NEAR(rig.position().y, kStandY, 0.01);
}

// Headless as in a window, an input script's keys stand in for the on-screen controls.
TEST(Playground, AScriptsKeysWalkRunJumpAndCrouchHeadless) {
  Rig rig(Playground());
  ASSERT_TRUE(rig.Settle());
  const double t = rig.engine.time().unscaledTime;
  auto at = [&](double dt) { return std::to_string(t + dt); };
  InputScriptPlayer::Of(rig.engine).Play(InputScript::Parse(
      at(0) + " key down W\n" + at(1) + " key down LeftShift\n" + at(1.5) + " key up LeftShift\n" + at(1.5) +
          " key up W\n" + at(2) + " key down Space\n" + at(2.1) + " key up Space\n" + at(3) + " key down C\n",
      "keys.txt"));
  auto until = [&](double dt) {
    while (rig.engine.time().unscaledTime + 1e-9 < t + dt) rig.Frames(1);
  };
  const Vec3 start = rig.position();
  until(1);
  EXPECT_EQ(rig.controller->Speed, rig.controller->WalkSpeed);  // W alone walks
  EXPECT_GT(rig.position().z - start.z, 2.0f);  // at 4 m/s, less the start
  EXPECT_LT(rig.position().z - start.z, 4.5f);
  EXPECT_NEAR(rig.position().x, start.x, 0.05f);
  until(1.2);
  EXPECT_EQ(rig.controller->Speed, rig.controller->RunSpeed);  // with Left Shift it runs
  until(1.5);
  EXPECT_FALSE(rig.input->SprintButtonPressed);  // the keys push the joystick, not the sprint button
  until(2);
  const float rest = rig.position().y;
  float top = rest;
  while (rig.engine.time().unscaledTime < t + 2.6) {
    rig.Frames(1);
    top = std::max(top, rig.position().y);
  }
  EXPECT_GT(top, rest + 0.5f);  // 7 m/s up against 19.6 m/s^2: about 1.25 m
  until(3.5);
  EXPECT_TRUE(rig.controller->IsCrouching);
}

// Off the edge of the ground the player falls, and far below it is put back where it last stood.
TEST(Playground, AFallOffTheEdgePutsThePlayerBackOnTheGround) {
  Rig rig(Playground());
  ASSERT_TRUE(rig.Settle());
  rig.player->transform().SetPosition({-38, rig.position().y, 0});  // 2 m from the west edge
  rig.Frames(60);  // standing there a second
  rig.Stick(-1, 0);
  float lowest = rig.position().y;
  for (int i = 0; i < 900 && rig.mover->fallsCaught() == 0; i++) {
    rig.Frames(1);
    lowest = std::min(lowest, rig.position().y);
  }
  ASSERT_EQ(rig.mover->fallsCaught(), 1) << "lowest " << lowest;
  EXPECT_LT(lowest, -90);
  rig.Stick(0, 0);
  const Vec3 back = rig.position();
  EXPECT_NEAR(back.x, -38, 0.5f);  // where it stood before it walked off
  EXPECT_NEAR(back.y, kStandY, 0.01f);
  EXPECT_LT(std::fabs(rig.controller->Velocity.y), 2.01f);  // no fall speed kept
  ASSERT_TRUE(rig.Settle());
  rig.Frames(30);
  EXPECT_NEAR(rig.position().y, kStandY, 0.05f);  // it stays up there
}

TEST(Playground, TheRunUpEndsInASlideAgainstTheWall) {
  Rig rig(Playground());
  ASSERT_TRUE(rig.Settle());
  rig.Stick(0, 1);
  for (int i = 0; i < 300 && rig.position().z < 22; i++) rig.Frames(1);
  ASSERT_EQ(rig.controller->Speed, rig.controller->RunSpeed);
  rig.input->Crouch();
  ASSERT_TRUE(Declared<bool>(*rig.sliding, "_Slide"));
  bool blocked = false;
  for (int i = 0; i < 120 && Declared<bool>(*rig.sliding, "_Slide"); i++) {
    rig.Frames(1);
    blocked = rig.controller->FrontCollision;
  }
  EXPECT_TRUE(blocked);
  EXPECT_FALSE(rig.controller->IsCrouching);
  EXPECT_EQ(rig.Played("slide"), 1);
}

TEST(Playground, TheLedgeGivesALandingAndTheTunnelKeepsThePlayerCrouched) {
  Rig rig(Playground());
  ASSERT_TRUE(rig.Settle());
  // Up the steps onto the ledge platform and off its far edge.
  rig.player->transform().SetPosition({8, kStandY, 1});
  rig.Frames(5);
  rig.Stick(0, 0.6f);
  bool wasHigh = false;
  for (int i = 0; i < 400 && !(wasHigh && rig.controller->Landed()); i++) {
    rig.Frames(1);
    wasHigh = wasHigh || rig.position().y > 2.9f;
  }
  EXPECT_TRUE(wasHigh);
  EXPECT_TRUE(rig.controller->Landed());
  EXPECT_EQ(rig.Played("land"), 1);
  // Crouched into the tunnel, where standing up is refused.
  rig.Stick(0, 0);
  rig.player->transform().SetPosition({15, kStandY, 0});
  rig.Frames(10);
  rig.input->Crouch();
  rig.Stick(0, 1);
  rig.Frames(90);
  rig.Stick(0, 0);
  rig.Frames(10);
  ASSERT_GT(rig.position().z, 2.5f);
  rig.input->Crouch();
  EXPECT_TRUE(rig.controller->IsCrouching);
}

TEST(Playground, BothClimbableWallsAreClimbedAndTheCeilingStopsTheClimb) {
  struct Case {
    float x;
    bool ceiling;
  };
  for (const Case& c : {Case{-4, false}, Case{4, true}}) {
    SCOPED_TRACE(c.x);
    Rig rig(Playground());
    ASSERT_TRUE(rig.Settle());
    rig.player->transform().SetPositionAndRotation({c.x, kStandY, -6}, Quat::Euler(0, 180, 0));
    rig.Frames(5);
    rig.Stick(0, 1);
    bool climbed = false;
    for (int i = 0; i < 300; i++) {
      rig.Frames(1);
      climbed = climbed || rig.state->Climbing;
      if (climbed && rig.controller->IsGrounded && rig.position().y > 3.5f) rig.Stick(0, 0);  // on top
    }
    EXPECT_TRUE(climbed);
    if (c.ceiling) {
      EXPECT_TRUE(rig.state->Climbing);
      EXPECT_EQ(rig.controller->Velocity.y, 0);
    } else {
      EXPECT_FALSE(rig.state->Climbing);
      EXPECT_NEAR(rig.position().y, 3 + kStandY, 0.05);  // on top of the block
    }
  }
}

TEST(Playground, TheSteepFaceBesideTheRampPlatformSlidesThePlayerDown) {
  Rig rig(Playground());
  ASSERT_TRUE(rig.Settle());
  rig.player->transform().SetPositionAndRotation({-9, 2.5f + kStandY, 10.4f}, Quat::Euler(0, -90, 0));
  rig.Frames(10);
  rig.Stick(0, 0.6f);
  bool slid = false;
  for (int i = 0; i < 120; i++) {
    rig.Frames(1);
    slid = slid || rig.state->SlopeSliding;
  }
  EXPECT_TRUE(slid);
  EXPECT_LT(rig.position().y, 1.2f);
}

}  // namespace
}  // namespace fc::playertest
