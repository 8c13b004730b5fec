// A car's sounds: the engine runs while the car is driven, its pitch following the speed, and
// the tyres squeal under the handbrake only while the car still moves.
#include "engine/audio/AudioSource.h"
#include "game/services/CarSound.h"
#include "tests/services/CarTestSupport.h"

namespace fc::cartest {
namespace {

// Adds the sounds to the standard car: two looping sources as its children, which CarSound finds
// by their paths, so the child names and the paths must agree.
Json Scene(bool driven) {
  Json scene = CarScene();
  for (auto& o : scene["objects"]) {
    if (o["name"] != "Car") continue;
    o["components"]["CarController"]["canControl"] = driven;
    o["components"]["CarSound"] = {{"engineSound", "Car/Engine"}, {"tyreSound", "Car/Tyres"}, {"idlePitch", 0.7}, {"topPitch", 2.2}};
    o["children"].push_back({{"name", "Engine"}, {"components", {{"AudioSource", {{"clip", "engine"}, {"loop", true}}}}}});
    o["children"].push_back({{"name", "Tyres"}, {"components", {{"AudioSource", {{"clip", "tyres"}, {"loop", true}}}}}});
  }
  return scene;
}

// The scene is built before the engine loads it, so whether the car starts out driven is already
// settled in the first frame.
struct Sounds : CarWorld {
  explicit Sounds(bool driven = true) : CarWorld(Scene(driven)) {}
  AudioSource& source(const char* name) { return *engine.FindByPath(std::string("Car/") + name)->GetComponent<AudioSource>(); }
  void Handbrake(bool on) { Input::Of(engine).SetKey(Key::Space, on); }
};

TEST(CarSound, TheEngineRunsWhileTheCarIsDrivenAndItsPitchFollowsTheSpeed) {
  Sounds w(false);
  w.Drive(0.2f);
  EXPECT_FALSE(w.source("Engine").isPlaying());
  w.car().canControl = true;
  w.Drive(0.2f);
  EXPECT_TRUE(w.source("Engine").isPlaying());
  // The car has not moved yet, so the pitch is still idlePitch.
  EXPECT_NEAR(w.source("Engine").pitch, 0.7f, 0.01f);
  float last = w.source("Engine").pitch;
  for (int i = 0; i < 3; i++) {
    w.Drive(1, 1, 0);
    const float pitch = w.source("Engine").pitch;
    EXPECT_GT(pitch, last + 0.05f);
    // The pitch runs in a straight line from 0.7 at rest to 2.2 at maxSpeed, a span of 1.5; at
    // half of maxSpeed it is 0.7 + 0.75 = 1.45.
    EXPECT_NEAR(pitch, 0.7f + 1.5f * w.car().speed() / w.car().maxSpeed, 0.02f);
    last = pitch;
  }
  w.car().canControl = false;
  w.Drive(0.1f);
  EXPECT_FALSE(w.source("Engine").isPlaying());
}

TEST(CarSound, TheTyresSquealUnderTheHandbrakeOnlyWhileTheCarMoves) {
  Sounds w;
  w.Handbrake(true);
  w.Drive(0.5f);
  EXPECT_FALSE(w.source("Tyres").isPlaying()) << "standing still";
  w.Handbrake(false);
  w.Drive(3, 1, 0);
  // The silence checked next means something only if the car is moving fast without the handbrake.
  ASSERT_GT(w.car().speed(), 30);
  EXPECT_FALSE(w.source("Tyres").isPlaying());
  w.Handbrake(true);
  w.Drive(0.2f, 0, 0.3f);
  EXPECT_TRUE(w.source("Tyres").isPlaying());
  w.Handbrake(false);
  w.Drive(0.1f);
  EXPECT_FALSE(w.source("Tyres").isPlaying());
  w.Handbrake(true);
  // The handbrake stays on until the car is below 1 km/h, with 400 steps (8 s) as the limit, so
  // this silence comes from standing still and not from letting go.
  for (int i = 0; i < 400 && w.car().speed() > 1; i++) w.Drive(float(kStep));
  EXPECT_FALSE(w.source("Tyres").isPlaying()) << "stopped by the handbrake";
}

}  // namespace
}  // namespace fc::cartest
