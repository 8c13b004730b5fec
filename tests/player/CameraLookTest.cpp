// Looking around by dragging a finger on the right half of the screen.
#include "game/flow/SaveKeys.h"
#include "tests/flow/FarecityRun.h"
#include "tests/player/PlayerTestSupport.h"

namespace fc::playertest {
namespace {

// One simulated touch under a fixed id. `at` holds the absolute position, so Begin must come
// first: Move takes an offset and adds it to the last position, and Hold, End and Cancel report
// where the finger already is. Each call only sets the touch on the engine's Input, and the tests
// then run a frame to let the camera react.
struct Finger {
  Rig& rig;
  int id;
  Vec2 at;
  void Begin(Vec2 p) {
    at = p;
    Input::Of(rig.engine).SetTouch(id, TouchPhase::Began, p);
  }
  void Move(Vec2 d) {
    at = at + d;
    Input::Of(rig.engine).SetTouch(id, TouchPhase::Moved, at);
  }
  void Hold() { Input::Of(rig.engine).SetTouch(id, TouchPhase::Stationary, at); }
  void End() { Input::Of(rig.engine).SetTouch(id, TouchPhase::Ended, at); }
  void Cancel() { Input::Of(rig.engine).SetTouch(id, TouchPhase::Canceled, at); }
};

// The finger that steers the camera, -1 for none.
int CameraFinger(const Rig& rig) { return Declared<int>(*rig.look, "CameraControlAreaTouchId"); }

// The player's heading in degrees, taken from its forward vector: 0 when facing +z, 90 when facing
// +x. The result wraps at 180, so subtracting two readings gives the turn only while it stays
// clear of that seam.
float Yaw(const Rig& rig) {
  Vec3 f = rig.player->transform().forward();
  return std::atan2(f.x, f.z) * kRad2Deg;
}

TEST(CameraLook, OnlyATouchThatBeginsOnTheRightHalfClaimsTheCameraFinger) {
  struct Case {
    Vec2 begin, moveTo;
    bool claimed;
  };
  // The screen is 1280 wide: the right half starts at x = 640.
  for (const Case& c : {Case{{900, 400}, {950, 420}, true}, Case{{640, 400}, {700, 400}, true},
                        Case{{639.5f, 400}, {700, 400}, false}, Case{{300, 400}, {900, 400}, false},
                        Case{{1279, 10}, {1200, 10}, true}}) {
    SCOPED_TRACE(testing::Message() << "begins at " << c.begin.x << ", " << c.begin.y);
    Rig rig(Level());
    rig.Frames(2);
    float yaw = Yaw(rig);
    Finger f{rig, 3, {}};
    f.Begin(c.begin);
    rig.Frames(1);
    EXPECT_EQ(CameraFinger(rig), c.claimed ? 3 : -1);
    for (int i = 0; i < 10; i++) {
      // A tenth of the drag in each of ten frames: from 900 to 950 the finger moves 5 px a frame,
      // so the look code sees steady motion and not one jump.
      f.Move((c.moveTo - c.begin) * 0.1f);
      rig.Frames(1);
    }
    EXPECT_EQ(CameraFinger(rig), c.claimed ? 3 : -1);
    // The comparison is exact on purpose: a touch that was not claimed must leave the heading
    // unchanged to the last bit.
    EXPECT_EQ(Yaw(rig) != yaw, c.claimed);
    f.End();
    rig.Frames(1);
    EXPECT_EQ(CameraFinger(rig), -1);
    // Lifting the finger also clears the stored movement, so no old delta is left for the next
    // touch.
    EXPECT_EQ(Declared(*rig.look, "_Mytouch")["deltaPosition"], Json::array({0, 0}));
  }
}

TEST(CameraLook, DraggingUpTiltsTheViewUpAndThePitchStopsAtNinetyDegrees) {
  struct Case {
    float dy;
    float firstPitch;  // 40 px at 0.2 degrees per pixel
    float limit;
  };
  for (const Case& c : {Case{40, -8, -90}, Case{-40, 8, 90}}) {
    SCOPED_TRACE(c.dy);
    Rig rig(Level());
    rig.Frames(2);
    Finger f{rig, 1, {}};
    f.Begin({1000, 360});
    rig.Frames(1);
    f.Move({0, c.dy});
    rig.Frames(1);
    EXPECT_NEAR(Declared<float>(*rig.look, "rotX"), c.firstPitch, 1e-4);
    for (int i = 0; i < 40; i++) {
      f.Move({0, c.dy});
      rig.Frames(1);
    }
    EXPECT_EQ(Declared<float>(*rig.look, "rotX"), c.limit);
    // The camera carries a pure pitch of rotX; positive pitch looks down.
    Transform& camera = rig.look->transform();
    Quat expected = Quat::AngleAxis(c.limit, Vec3::right());
    Quat q = camera.localRotation();
    EXPECT_NEAR(std::fabs(q.x * expected.x + q.y * expected.y + q.z * expected.z + q.w * expected.w), 1, 1e-5);
    EXPECT_EQ(camera.forward().y > 0, c.dy > 0);
  }
}

// The same drag, at 30, 60 and 144 frames a second: three moves of 30 px, a second apart in
// tenths, then the finger held still for a second. The player turns by the distance dragged,
// 90 px at 0.2 degrees per pixel, and stops when the finger stops, at every rate.
TEST(CameraLook, TheSameDragTurnsTheSameAtAnyFrameRateAndStopsWithTheFinger) {
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    Rig rig(Level());
    rig.Frames(2);
    const float before = Yaw(rig);
    Finger f{rig, 1, {}};
    f.Begin({1000, 360});
    auto run = [&](double seconds) {
      for (int i = 0; i < static_cast<int>(std::lround(seconds * fps)); i++) rig.engine.Frame(1 / fps);
    };
    run(0.1);
    for (int step = 0; step < 3; step++) {
      f.Move({30, 0});
      run(0.1);
    }
    EXPECT_NEAR(std::remainder(Yaw(rig) - before, 360.0f), 18, 1e-3);
    EXPECT_GT(rig.player->transform().forward().x, 0);  // turned towards +x
    f.Hold();
    run(1);
    EXPECT_NEAR(std::remainder(Yaw(rig) - before, 360.0f), 18, 1e-3);
    Vec3 camForward = rig.look->transform().localRotation() * Vec3::forward();
    EXPECT_NEAR(camForward.x, 0, 1e-5);  // the camera itself has no yaw
  }
}

// Slow moves count as much as fast ones, and a move straight up or down tilts alone.
TEST(CameraLook, SlowMovesTurnAndUpOrDownTiltsWithoutTurning) {
  struct Case {
    Vec2 move;
    float yaw, pitch;  // after ten moves
  };
  for (const Case& c : {Case{{1, 0}, 2, 0}, Case{{0, 1}, 0, -2}, Case{{0, -1.5f}, 0, 3}}) {
    SCOPED_TRACE(testing::Message() << c.move.x << ", " << c.move.y);
    Rig rig(Level());
    rig.Frames(2);
    const float before = Yaw(rig);
    Finger f{rig, 1, {}};
    f.Begin({1000, 360});
    rig.Frames(1);
    for (int i = 0; i < 10; i++) {
      f.Move(c.move);
      rig.Frames(1);
    }
    EXPECT_NEAR(std::remainder(Yaw(rig) - before, 360.0f), c.yaw, 1e-3);
    EXPECT_NEAR(Declared<float>(*rig.look, "rotX"), c.pitch, 1e-4);
  }
}

// The saved look-speed option doubles or halves the turn per pixel.
TEST(CameraLook, TheLookSensitivityOptionScalesTheTurn) {
  for (const auto& [option, yaw] : {std::pair{0.0f, 6.0f}, std::pair{1.0f, 12.0f}, std::pair{-2.0f, 1.5f},
                                    std::pair{5.0f, 24.0f}}) {
    SCOPED_TRACE(option);
    Rig rig(Level());
    Write(rig.engine.module<SettingsStore>(), SaveKeys::LookSensitivity, option);
    rig.Frames(2);
    const float before = Yaw(rig);
    Finger f{rig, 1, {}};
    f.Begin({1000, 360});
    rig.Frames(1);
    f.Move({30, 0});
    rig.Frames(1);
    EXPECT_NEAR(std::remainder(Yaw(rig) - before, 360.0f), yaw, 1e-3);
  }
}

TEST(CameraLook, WithRotationOffNothingTurnsButInputIsStillCollected) {
  Json level = Level();
  // Reaches CameraLook by position: it sits on the first child of the last object, so this line
  // depends on the order in which Level() lists its objects.
  level["objects"].back()["children"][0]["components"]["CameraLook"]["_CanRotateCamera"] = false;
  Rig rig(level);
  rig.Frames(2);
  Quat camera = rig.look->transform().localRotation();
  float yaw = Yaw(rig);
  Finger f{rig, 1, {}};
  f.Begin({1000, 360});
  rig.Frames(1);
  for (int i = 0; i < 10; i++) {
    f.Move({20, 20});
    rig.Frames(1);
  }
  EXPECT_EQ(Declared<float>(*rig.look, "_TouchX"), 20);
  EXPECT_EQ(Declared<float>(*rig.look, "_TouchY"), 20);
  // The wanted pitch still builds up, negative because the drag goes up, while the two checks
  // below demand that neither player nor camera has moved at all.
  EXPECT_LT(Declared<float>(*rig.look, "rotX"), 0);
  EXPECT_EQ(Yaw(rig), yaw);
  EXPECT_EQ(rig.look->transform().localRotation(), camera);
}

TEST(CameraLook, ASecondFingerIsIgnoredUntilTheFirstLifts) {
  Rig rig(Level());
  rig.Frames(2);
  Finger first{rig, 1, {}}, second{rig, 2, {}}, third{rig, 3, {}};
  first.Begin({1000, 300});
  rig.Frames(1);
  second.Begin({1100, 300});
  rig.Frames(1);
  // Movement of the finger that does not steer must not leak into the reading: _TouchX stays 0 and
  // not 25.
  second.Move({25, 0});
  rig.Frames(1);
  EXPECT_EQ(CameraFinger(rig), 1);
  EXPECT_EQ(Declared<float>(*rig.look, "_TouchX"), 0);
  first.Cancel();  // a cancelled touch does not release the finger
  rig.Frames(2);
  EXPECT_EQ(CameraFinger(rig), 1);
  third.Begin({900, 300});
  rig.Frames(1);
  EXPECT_EQ(CameraFinger(rig), 1);
}

TEST(CameraLook, TheEndOfTheCameraFingerReleasesIt) {
  Rig rig(Level());
  rig.Frames(2);
  Finger first{rig, 1, {}}, second{rig, 2, {}};
  first.Begin({1000, 300});
  rig.Frames(1);
  first.End();
  rig.Frames(2);
  EXPECT_EQ(CameraFinger(rig), -1);
  // 700 is right of the middle at 640, so this touch may claim the camera as soon as the first one
  // has given it up.
  second.Begin({700, 300});
  rig.Frames(1);
  EXPECT_EQ(CameraFinger(rig), 2);
}

// The built game on the Playground: a drag of three 30-pixel steps turns the player 18 degrees
// and no further at 30, 60 and 144 frames a second.
TEST(CameraLookInThePlayground, TheSameDragTurnsTheSameAtEveryFrameRate) {
  gametest::TempFolder folder{"look-rates"};
  const std::string script = folder.Write("drag.txt", "0.5 touch begin 1 900 360\n0.6 touch move 1 930 360\n"
                                                      "0.7 touch move 1 960 360\n0.8 touch move 1 990 360\n");
  for (int fps : {30, 60, 144}) {
    SCOPED_TRACE(fps);
    gametest::FarecityRun run = gametest::RunFarecity("--headless --fps " + std::to_string(fps) +
                                                      " --scene Playground --seconds 1.8 --input " + script + " --store " +
                                                      folder.Path(std::to_string(fps) + ".db") + " --report -");
    ASSERT_EQ(run.status, 0) << run.error;
    const nlohmann::json* player = gametest::ReportObject(run.report, "Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR((*player)["rotation"][1].get<float>(), 18, 1e-3);
  }
}

}  // namespace
}  // namespace fc::playertest
