// The slide: its start, the fading push, and its three ends (time, standing up, a wall).
#include "tests/player/PlayerTestSupport.h"

namespace fc::playertest {
namespace {

constexpr const char* kWallAhead =
    R"([{"name": "Wall", "position": [0, 1.5, 12], "scale": [8, 3, 1], "components": {"BoxCollider": {}}}])";

// Runs straight ahead at RunSpeed for a second, then presses crouch as the button would.
void RunAndCrouch(Rig& rig) {
  ASSERT_TRUE(rig.Settle());
  rig.Stick(0, 1);
  rig.Frames(60);
  ASSERT_EQ(rig.controller->Speed, rig.controller->RunSpeed);
  ASSERT_GT(rig.controller->xzPlayerVelocity, 0.75f * rig.controller->RunSpeed);
  rig.input->Crouch();
}

TEST(PlayerSliding, CrouchWhileRunningStartsASlideThatTakesTheSteering) {
  Rig rig(Level());
  RunAndCrouch(rig);
  EXPECT_TRUE(rig.controller->IsCrouching);
  EXPECT_TRUE(Declared<bool>(*rig.sliding, "_Slide"));
  rig.Frames(1);  // the slide's frame comes after the controller's and the state's
  EXPECT_TRUE(rig.state->Sliding);
  EXPECT_FALSE(rig.controller->CanDefaultMove);
  rig.Frames(1);
  EXPECT_FALSE(rig.controller->CanDefaultMove);
  EXPECT_TRUE(rig.state->Idle);
  EXPECT_EQ(Declared<Vec3>(*rig.controller, "_MoveVector"), Vec3{});
  rig.Frames(20);
  EXPECT_EQ(rig.Played("slide"), 1);
  // Faster than running at first: the push beats the controller's easing.
  EXPECT_GT(rig.controller->xzPlayerVelocity, rig.controller->RunSpeed);
}

TEST(PlayerSliding, WalkingOrAirborneCrouchOnlyCrouches) {
  struct Case {
    const char* what;
    float stick;
    bool jump;
  };
  for (const Case& c : {Case{"walking", 0.5f, false}, Case{"in the air", 1, true}}) {
    SCOPED_TRACE(c.what);
    Rig rig(Level());
    ASSERT_TRUE(rig.Settle());
    rig.Stick(0, c.stick);
    rig.Frames(60);
    if (c.jump) {
      rig.input->Jump();
      rig.Frames(6);
      ASSERT_FALSE(rig.controller->IsGrounded);
    }
    rig.input->Crouch();
    EXPECT_TRUE(rig.controller->IsCrouching);
    EXPECT_FALSE(Declared<bool>(*rig.sliding, "_Slide"));
    rig.Frames(5);
    EXPECT_FALSE(rig.state->Sliding);
    EXPECT_TRUE(rig.controller->CanDefaultMove);
    EXPECT_EQ(rig.Played("slide"), 0);
  }
}

TEST(PlayerSliding, ThePushFadesWithTheTimeLeft) {
  Rig rig(Level());
  RunAndCrouch(rig);
  // The push of one physics step fades from SlidingVelocity 3.5 to nothing over the slide's
  // second: after n crouched frames of 1/60 s it is 3.5 x (1 - n/60).
  struct Case {
    int frames;  // crouched frames since the slide began
    float push;
  };
  int crouched = 0;
  for (const Case& c : {Case{1, 3.4417f}, Case{11, 2.8583f}, Case{21, 2.275f}, Case{31, 1.6917f}, Case{41, 1.1083f}}) {
    SCOPED_TRACE(c.frames);
    rig.Frames(c.frames - crouched);
    crouched = c.frames;
    ASSERT_TRUE(Declared<bool>(*rig.sliding, "_Slide"));
    Vec3 before = rig.controller->Velocity;
    rig.sliding->FixedUpdate();  // one physics step's push
    Vec3 push = rig.controller->Velocity - before;
    EXPECT_NEAR(push.length(), c.push, 1e-3);
    EXPECT_NEAR(push.z, c.push, 1e-3);  // along the slide's direction, straight ahead
  }
}

TEST(PlayerSliding, ASlideEndsWhenItsTimeIsUsedUp) {
  for (bool cancelsCrouch : {true, false}) {
    SCOPED_TRACE(cancelsCrouch ? "EndOfSlideCancelsCrouch" : "stays crouched");
    Rig rig(Level("[]", Json{{"components", {{"Sliding", {{"EndOfSlideCancelsCrouch", cancelsCrouch}}}}}}.dump()));
    RunAndCrouch(rig);
    double start = rig.engine.time().time;
    while (Declared<bool>(*rig.sliding, "_Slide") && rig.engine.time().time - start < 3) rig.Frames(1);
    EXPECT_NEAR(rig.engine.time().time - start, rig.sliding->SlideDuration, 2 * kFrame);
    EXPECT_FALSE(rig.state->Sliding);
    EXPECT_EQ(Declared<float>(*rig.sliding, "_SlideTimer"), rig.sliding->SlideDuration);
    EXPECT_EQ(rig.controller->IsCrouching, !cancelsCrouch);
    EXPECT_TRUE(rig.controller->CanDefaultMove);  // steering comes back in the same frame
    // Steering again: the joystick is still held forward.
    rig.Frames(30);
    EXPECT_GT(Declared<Vec3>(*rig.controller, "_MoveVector").z, 0);
  }
}

TEST(PlayerSliding, StandingUpEndsTheSlideAndTheEndToggleCrouchesAgain) {
  for (bool cancelsCrouch : {true, false}) {
    SCOPED_TRACE(cancelsCrouch ? "EndOfSlideCancelsCrouch" : "stays standing");
    Rig rig(Level("[]", Json{{"components", {{"Sliding", {{"EndOfSlideCancelsCrouch", cancelsCrouch}}}}}}.dump()));
    RunAndCrouch(rig);
    rig.Frames(15);
    ASSERT_TRUE(Declared<bool>(*rig.sliding, "_Slide"));
    rig.input->Crouch();  // stands up: there is room
    EXPECT_FALSE(rig.controller->IsCrouching);
    rig.Frames(1);
    EXPECT_FALSE(Declared<bool>(*rig.sliding, "_Slide"));
    EXPECT_FALSE(rig.state->Sliding);
    EXPECT_EQ(rig.controller->IsCrouching, cancelsCrouch);
  }
}

TEST(PlayerSliding, AWallAheadCancelsTheSlideAndStandsThePlayerUp) {
  Rig rig(Level(kWallAhead));
  RunAndCrouch(rig);
  ASSERT_TRUE(Declared<bool>(*rig.sliding, "_Slide"));
  bool hit = false;
  for (int i = 0; i < 120 && Declared<bool>(*rig.sliding, "_Slide"); i++) {
    rig.Frames(1);
    hit = rig.controller->FrontCollision;
  }
  EXPECT_TRUE(hit);
  EXPECT_FALSE(Declared<bool>(*rig.sliding, "_Slide"));
  EXPECT_LT(rig.engine.time().time, 3.5);  // long before the slide's time ran out
  EXPECT_FALSE(rig.controller->IsCrouching);
  EXPECT_EQ(Declared<float>(*rig.sliding, "_SlideTimer"), rig.sliding->SlideDuration);
}

TEST(PlayerSliding, TurningDuringASlideKeepsItsDirection) {
  Rig rig(Level());
  RunAndCrouch(rig);
  rig.Frames(2);
  Vec3 direction = Declared<Vec3>(*rig.sliding, "_SlideDirection");
  EXPECT_NEAR(direction.z, 1, 1e-4);
  rig.player->transform().SetEulerAngles({0, 90, 0});
  rig.Frames(10);
  EXPECT_EQ(Declared<Vec3>(*rig.sliding, "_SlideDirection"), direction);
  EXPECT_GT(rig.controller->Velocity.z, 3);
  EXPECT_NEAR(rig.controller->Velocity.x, 0, 0.5f);
}

}  // namespace
}  // namespace fc::playertest
