// The movement sounds: footsteps on one shared timer, the slide and landing sounds, the jump.
#include "tests/player/PlayerTestSupport.h"

namespace fc::playertest {
namespace {

// The times at which the given clips were played, merged in the order of playing and not grouped
// by clip. The interval checks rely on this, since a walk mixes two footstep clips. When the
// engine has no AudioSystem the list is empty, which counts as silence.
std::vector<double> Times(const Rig& rig, std::initializer_list<const char*> clips) {
  std::vector<double> out;
  const AudioSystem* audio = rig.engine.findModule<AudioSystem>();
  if (!audio) return out;
  for (const PlayedSound& s : audio->played())
    for (const char* c : clips)
      if (s.clip == c) out.push_back(s.time);
  return out;
}

TEST(MovementAudio, TheFirstFootstepSoundsATenthOfASecondAfterWalkingStartsThenEveryInterval) {
  Rig rig(Level());
  ASSERT_TRUE(rig.Settle());
  rig.Stick(0, 0.5f);
  double walkingSince = -1;
  for (int i = 0; i < 240; i++) {
    rig.Frames(1);
    // Keeps only the first frame in which the player counts as walking. The stick was pushed
    // earlier, so measuring from there would make the first step look late.
    if (walkingSince < 0 && rig.state->Walking) walkingSince = rig.engine.time().time;
  }
  ASSERT_GE(walkingSince, 0);
  std::vector<double> steps = Times(rig, {"footstep_1", "footstep_2"});
  ASSERT_GE(steps.size(), 4u);
  // The timer counts from the frame walking began: 0.1 s, then every TimeBetweenWalkingSteps.
  EXPECT_NEAR(steps[0] - walkingSince, 0.1, 1.5 * kFrame);
  for (size_t i = 1; i < steps.size(); i++)
    EXPECT_NEAR(steps[i] - steps[i - 1], rig.audio->TimeBetweenWalkingSteps, 1.5 * kFrame) << i;
  EXPECT_EQ(Times(rig, {"run_step_1"}).size(), 0u);
}

TEST(MovementAudio, RunningStepsComeEveryRunningInterval) {
  Rig rig(Level());
  ASSERT_TRUE(rig.Settle());
  rig.Stick(0, 1);
  rig.Frames(240);
  std::vector<double> steps = Times(rig, {"run_step_1"});
  ASSERT_GE(steps.size(), 5u);
  for (size_t i = 1; i < steps.size(); i++)
    EXPECT_NEAR(steps[i] - steps[i - 1], rig.audio->TimeBetweenRunningSteps, 1.5 * kFrame) << i;
}

TEST(MovementAudio, StandingStillOrPushingAgainstAWallMakesNoSteps) {
  // The near face of the wall is at z = 1, so the player meets it almost at once and spends the
  // two seconds pushing.
  Rig rig(Level(R"([{"name": "Wall", "position": [0, 1.5, 1.5], "scale": [6, 3, 1], "components": {"BoxCollider": {}}}])"));
  ASSERT_TRUE(rig.Settle());
  rig.Frames(60);
  rig.Stick(0, 0.5f);
  rig.Frames(120);
  EXPECT_TRUE(rig.controller->FrontCollision);
  EXPECT_EQ(rig.controller->PlayerVelocity, 0);
  EXPECT_EQ(Times(rig, {"footstep_1", "footstep_2", "run_step_1"}).size(), 0u);
  // The timer must stand at its starting delay, so that the next real walk again waits 0.1 s for
  // its first step.
  EXPECT_FLOAT_EQ(Declared<float>(*rig.audio, "_FootStepTimer"), 0.1f);
}

TEST(MovementAudio, TheSlideSoundPlaysOncePerSlide) {
  Rig rig(Level());
  ASSERT_TRUE(rig.Settle());
  for (int slide = 1; slide <= 2; slide++) {
    // Each round first runs for a second, because the crouch is to start a slide and not a plain
    // crouch. The count adds up over the rounds: 1 after the first, 2 after the second.
    rig.Stick(0, 1);
    rig.Frames(60);
    rig.input->Crouch();
    ASSERT_TRUE(Declared<bool>(*rig.sliding, "_Slide"));
    rig.Frames(90);  // the slide runs out and stands the player up
    EXPECT_FALSE(rig.state->Sliding);
    EXPECT_EQ(rig.Played("slide"), slide);
  }
}

TEST(MovementAudio, AnEmptyClipListPlaysNothing) {
  Rig rig(Level("[]", R"({"components": {"MovementAudioManager": {"JumpAudioClips": []}}})"));
  ASSERT_TRUE(rig.Settle());
  rig.input->Jump();
  // The missing sound must not hold back the jump itself.
  EXPECT_EQ(rig.controller->Velocity.y, rig.controller->JumpVelocity);
  // Either outcome means silence: no audio module exists, or it exists and has played nothing.
  EXPECT_TRUE(rig.engine.findModule<AudioSystem>() == nullptr || rig.engine.findModule<AudioSystem>()->played().empty());
}

TEST(MovementAudio, ARandomClipIsChosenAmongAllEntries) {
  Rig rig(Level());
  ASSERT_TRUE(rig.Settle());
  rig.Stick(0, 0.5f);
  // 20 seconds of walking give enough steps for a random choice to pass 10 on both clips. A choice
  // that left out either entry would leave its count at 0.
  rig.Frames(60 * 20);
  EXPECT_GT(rig.Played("footstep_1"), 10);
  EXPECT_GT(rig.Played("footstep_2"), 10);
}

}  // namespace
}  // namespace fc::playertest
