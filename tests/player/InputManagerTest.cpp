// The player's input: the joystick turned into a move direction, the sprint latch, and the
// jump, crouch and sprint buttons.
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerRouter.h"
#include "game/player/CrouchButton.h"
#include "game/player/JumpButton.h"
#include "game/player/SprintButton.h"
#include "tests/player/PlayerTestSupport.h"

namespace fc::playertest {
namespace {

// An array with one parent object, so the buttons are found by paths such as "Buttons/JumpButton".
// It serves both as the extra pieces of a Level and, wrapped in an "objects" entry, as a whole
// scene without a player.
constexpr const char* kButtons = R"([{"name": "Buttons", "children": [
  {"name": "JumpButton", "components": {"RectTransform": {}, "JumpButton": {}}},
  {"name": "CrouchButton", "components": {"RectTransform": {}, "CrouchButton": {}}},
  {"name": "SprintButton", "components": {"RectTransform": {}, "SprintButton": {}}}]}])";

TEST(PlayerInput, MoveInputIsTheJoystickAlongThePlayersAxesAtMostOneLong) {
  struct Case {
    float x, y, yaw;
    Vec3 move;
  };
  // Only input longer than 1 is shortened: (1, 1) has length 1.414 and becomes 0.7071 on each
  // axis, while (0.3, 0.4) with length 0.5 passes unchanged. At a yaw of 90 the player's forward
  // is +x and its right is -z, which gives the two rotated cases.
  for (const Case& c : {Case{1, 1, 0, Vec3{0.70710678f, 0, 0.70710678f}}, Case{0.3f, 0.4f, 0, Vec3{0.3f, 0, 0.4f}},
                        Case{0, -1, 0, Vec3{0, 0, -1}}, Case{-0.6f, 0.8f, 0, Vec3{-0.6f, 0, 0.8f}},
                        Case{0, 1, 90, Vec3{1, 0, 0}}, Case{1, 0, 90, Vec3{0, 0, -1}}, Case{0, 0, 0, Vec3{}}}) {
    SCOPED_TRACE(testing::Message() << "joystick " << c.x << ", " << c.y << " yaw " << c.yaw);
    Rig rig(Level());
    rig.player->transform().SetEulerAngles({0, c.yaw, 0});
    rig.Stick(c.x, c.y);
    rig.Frames(1);
    // JoyX and JoyY keep the raw stick values. The length limit and the player's rotation go into
    // MoveInput alone.
    EXPECT_FLOAT_EQ(rig.input->JoyX(), c.x);
    EXPECT_FLOAT_EQ(rig.input->JoyY(), c.y);
    Vec3 m = rig.input->MoveInput();
    EXPECT_NEAR(m.x, c.move.x, 1e-5);
    EXPECT_NEAR(m.y, c.move.y, 1e-5);
    EXPECT_NEAR(m.z, c.move.z, 1e-5);
  }
}

TEST(PlayerInput, JoystickPushedToTheUpperRightGivesAMoveInputOfLengthOne) {
  Rig rig(Level());
  rig.Stick(1, 1);
  rig.Frames(1);
  EXPECT_FLOAT_EQ(rig.input->MoveInput().length(), 1);
  EXPECT_EQ(rig.input->JoyX(), 1);
  EXPECT_EQ(rig.input->JoyY(), 1);
}

TEST(PlayerInput, WritingJoyYStoresItsAbsoluteValue) {
  Rig rig(Level());
  for (float v : {-0.5f, -1.0f, 0.25f, 0.0f}) {
    // No frame runs between writing and reading, because a frame reads the joystick again and
    // would replace the value. That reading, unlike this setter, keeps its sign, as the -0.3 in
    // the sprint latch test shows.
    rig.input->SetJoyY(v);
    EXPECT_EQ(rig.input->JoyY(), std::fabs(v)) << v;
  }
}

TEST(PlayerInput, SprintButtonLatchesTheJoystickReading) {
  struct Case {
    const char* what;
    float x, y;          // the joystick when the button is pressed
    float heldX, heldY;  // the reading kept while it is held
  };
  // A stick at rest has no direction to hold, so the latch takes (0, 1) in its place. Any push,
  // even a sideways one with y at 0, is kept as it is.
  for (const Case& c : {Case{"at rest: full forward", 0, 0, 0, 1}, Case{"half left", -0.5f, 0, -0.5f, 0},
                        Case{"straight forward", 0, 0.7f, 0, 0.7f}}) {
    SCOPED_TRACE(c.what);
    Rig rig(Level(kButtons));
    GameObject* sprint = rig.engine.FindActiveByName("Buttons/SprintButton");
    ASSERT_NE(sprint, nullptr);
    rig.Stick(c.x, c.y);
    rig.Frames(2);
    rig.engine.SendPointer(*sprint, Engine::Pointer::Down, {});
    // The flag changes inside the pointer event itself, before any frame has run. The readings are
    // checked only after the next frame.
    EXPECT_TRUE(rig.input->SprintButtonPressed);
    rig.Frames(1);
    EXPECT_EQ(rig.input->JoyX(), c.heldX);
    EXPECT_EQ(rig.input->JoyY(), c.heldY);
    // Moving the joystick changes nothing while the button is held...
    rig.Stick(0.9f, -0.3f);
    rig.Frames(5);
    EXPECT_EQ(rig.input->JoyX(), c.heldX);
    EXPECT_EQ(rig.input->JoyY(), c.heldY);
    // ... and releasing it alone neither: the pointer has to leave the control.
    rig.engine.SendPointer(*sprint, Engine::Pointer::Up, {});
    rig.Frames(1);
    EXPECT_EQ(rig.input->JoyY(), c.heldY);
    rig.engine.SendPointer(*sprint, Engine::Pointer::Exit, {});
    EXPECT_FALSE(rig.input->SprintButtonPressed);
    // After the pointer has left, one frame is needed to read the stick again. It then shows the
    // position set while the latch was still holding.
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.input->JoyX(), 0.9f);
    EXPECT_FLOAT_EQ(rig.input->JoyY(), -0.3f);
  }
}

TEST(PlayerInput, SprintWithTheJoystickAtRestMovesStraightAheadUntilThePointerLeaves) {
  Rig rig(Level(kButtons));
  ASSERT_TRUE(rig.Settle());
  GameObject* sprint = rig.engine.FindActiveByName("Buttons/SprintButton");
  rig.engine.SendPointer(*sprint, Engine::Pointer::Down, {});
  EXPECT_TRUE(PointerRouter::Of(rig.engine).StateOf(*sprint).on);  // shown on while it latches
  rig.Frames(60);
  Vec3 p = rig.position();
  EXPECT_GT(p.z, 3);
  EXPECT_NEAR(p.x, 0, 1e-3);
  // The full-forward reading counts as running.
  EXPECT_EQ(rig.controller->Speed, rig.controller->RunSpeed);
  rig.engine.SendPointer(*sprint, Engine::Pointer::Exit, {});
  EXPECT_FALSE(PointerRouter::Of(rig.engine).StateOf(*sprint).on);
  // The stick was never moved, so the speed must ease to nothing. With a sixth of the gap closed
  // per frame, 60 frames leave about 0.00002 of it, well inside the tolerance.
  rig.Frames(60);
  EXPECT_NEAR(rig.controller->xzPlayerVelocity, 0, 0.01);
}

TEST(PlayerInput, ButtonsForwardTheirPressesToThePlayer) {
  Rig rig(Level(kButtons));
  ASSERT_TRUE(rig.Settle());
  GameObject& crouch = *rig.engine.FindActiveByName("Buttons/CrouchButton");
  // The button is a toggle the window shows on while the player crouches.
  auto shownOn = [&] { return PointerRouter::Of(rig.engine).StateOf(crouch).on; };
  EXPECT_FALSE(shownOn());
  rig.engine.SendPointer(crouch, Engine::Pointer::Down, {});
  EXPECT_TRUE(rig.controller->IsCrouching);
  EXPECT_TRUE(shownOn());
  rig.engine.SendPointer(crouch, Engine::Pointer::Up, {});
  EXPECT_TRUE(rig.controller->IsCrouching);  // releasing does nothing
  EXPECT_TRUE(shownOn());
  rig.engine.SendPointer(crouch, Engine::Pointer::Down, {});
  EXPECT_FALSE(rig.controller->IsCrouching);
  EXPECT_FALSE(shownOn());
  rig.Frames(30);
  rig.engine.SendPointer(*rig.engine.FindActiveByName("Buttons/JumpButton"), Engine::Pointer::Down, {});
  // The press reaches the controller within the event. No frame has run since, so gravity has not
  // yet changed the velocity and exact equality holds.
  EXPECT_EQ(rig.controller->Velocity.y, rig.controller->JumpVelocity);
  EXPECT_EQ(rig.Played("jump"), 1);
}

TEST(PlayerInput, ClimbingAndSlidingHooksAreFoundWhenTheyAreThere) {
  {
    Rig rig(Level());
    // No frame has run at this point, so both flags must already be set once the level is loaded.
    EXPECT_TRUE(Declared<bool>(*rig.input, "ClimbingEnabled"));
    EXPECT_TRUE(Declared<bool>(*rig.input, "SlidingEnabled"));
  }
  // A null in the override takes the component off the level's player, leaving an input that finds
  // neither hook when it is created.
  Rig rig(Level("[]", R"({"components": {"Sliding": null, "Climbing": null}})"));
  EXPECT_FALSE(Declared<bool>(*rig.input, "ClimbingEnabled"));
  EXPECT_FALSE(Declared<bool>(*rig.input, "SlidingEnabled"));
  // Decided once, when the input is created: components added later are not used.
  rig.player->AddComponent<Sliding>();
  rig.player->AddComponent<Climbing>();
  EXPECT_FALSE(Declared<bool>(*rig.input, "ClimbingEnabled") || Declared<bool>(*rig.input, "SlidingEnabled"));
  EXPECT_TRUE(Declared(*rig.input, "_Sliding").is_null() && Declared(*rig.input, "_Climbing").is_null());
  ASSERT_TRUE(rig.Settle());
  // Without the hooks, crouching and jumping still have to reach the controller. Crouch is a
  // toggle, so the second call stands the player up again.
  rig.input->Crouch();
  EXPECT_TRUE(rig.controller->IsCrouching);
  rig.Frames(60);
  rig.input->Crouch();
  EXPECT_FALSE(rig.controller->IsCrouching);
  rig.Frames(60);
  rig.input->Jump();
  EXPECT_EQ(rig.controller->Velocity.y, rig.controller->JumpVelocity);
}

TEST(PlayerInput, WithoutAJoystickThePlayerDoesNotWalkButStillJumpsAndCrouches) {
  Json level = Level();
  // Removes the canvas by its index, so this test relies on Level() keeping it second in the list.
  level["objects"].erase(1);  // the canvas with the joystick
  Rig rig(level);
  EXPECT_FALSE(rig.input->Joystick);
  ASSERT_TRUE(rig.Settle());
  rig.Frames(30);
  EXPECT_EQ(rig.input->MoveInput(), Vec3{});
  EXPECT_NEAR(rig.controller->xzPlayerVelocity, 0, 1e-3);
  // The jump goes straight to the controller and needs no stick. Crouch follows without a frame
  // between, so it is checked while the jump velocity is still set.
  rig.input->Jump();
  EXPECT_EQ(rig.controller->Velocity.y, rig.controller->JumpVelocity);
  rig.input->Crouch();
  EXPECT_TRUE(rig.controller->IsCrouching);
}

TEST(PlayerInput, ButtonsWithoutAPlayerDoNothing) {
  Engine engine;
  // A bare engine takes the place of Rig here, because the scene holds nothing but the buttons.
  engine.LoadSceneNow(Json::parse(std::string(R"({"objects": )") + kButtons + "}"), "buttons.json");
  for (const char* name : {"Buttons/JumpButton", "Buttons/CrouchButton", "Buttons/SprintButton"}) {
    GameObject* button = engine.FindActiveByName(name);
    ASSERT_NE(button, nullptr);
    engine.SendPointer(*button, Engine::Pointer::Down, {});
    // Down and Exit cover both events that the sprint button acts on. Apart from finding each
    // button, the test checks only that these calls and the frame after them get through with no
    // player to forward to.
    engine.SendPointer(*button, Engine::Pointer::Exit, {});
  }
  engine.Frame(kFrame);
}

}  // namespace
}  // namespace fc::playertest
