/*
 * Chooses movement sounds each frame by polling the player's state, controller and input, none of
 * which it changes. Footsteps run on a countdown, while slides and landings use a latch each,
 * because their conditions can hold for many frames and should sound once. Jump sounds bypass
 * Update: the controller and the climbing code request them directly. Every sound ends in Play,
 * which stays silent when no AudioSource is set.
 */
#include "game/player/MovementAudioManager.h"

#include "engine/audio/AudioSource.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerState.h"

namespace fc {

void MovementAudioManager::Bind(ClassBuilder<MovementAudioManager>& c) {
  using M = MovementAudioManager;
  c.readOnly("_PlayerState", &M::PlayerState_)
      .readOnly("_PlayerController", &M::PlayerController_)
      .readOnly("_InputManager", &M::InputManager_)
      .field("AudioSource", &M::AudioSource)
      .field("TimeBetweenWalkingSteps", &M::TimeBetweenWalkingSteps)
      .field("TimeBetweenRunningSteps", &M::TimeBetweenRunningSteps)
      .field("WalkingAudioClips", &M::WalkingAudioClips)
      .field("RunningAudioClips", &M::RunningAudioClips)
      .field("JumpAudioClips", &M::JumpAudioClips)
      .field("LandAudioClips", &M::LandAudioClips)
      .field("SlidingAudioClip", &M::SlidingAudioClip)
      .readOnly("_FootStepTimer", &M::FootStepTimer_)
      .readOnly("_PlayedSlideAudioClip", &M::PlayedSlideAudioClip_)
      .readOnly("_PlayedLandAudioClip", &M::PlayedLandAudioClip_);
  c.op("PlayJumpSound", &M::PlayJumpSound);
}

void MovementAudioManager::Awake() {
  PlayerState_ = GetComponent<PlayerState>();
  PlayerController_ = GetComponent<PlayerController>();
  InputManager_ = GetComponent<InputManager>();
}

void MovementAudioManager::Start() { PlayedSlideAudioClip_ = false; }

void MovementAudioManager::Update() {
  const PlayerState* state = PlayerState_.get();
  const PlayerController* controller = PlayerController_.get();
  const InputManager* input = InputManager_.get();
  if (!state || !controller || !input) return;
  float dt = time().deltaTime;

  // 1. Footsteps, on one timer shared by walking and running. Vectors closer than 0.00001
  // count as equal.
  if (controller->PlayerVelocity > 0 && input->MoveInput().sqrLength() >= 1e-10f) {
    // The countdown carries over when walking turns into running: with 0.2 s left, the first
    // running step sounds after those 0.2 s, and only then does the running interval apply.
    if (state->Walking) {
      FootStepTimer_ -= dt;
      if (FootStepTimer_ <= 0) {
        PlayRandom(WalkingAudioClips);
        FootStepTimer_ = TimeBetweenWalkingSteps;
      }
    }
    if (state->Running) {
      FootStepTimer_ -= dt;
      if (FootStepTimer_ <= 0) {
        PlayRandom(RunningAudioClips);
        FootStepTimer_ = TimeBetweenRunningSteps;
      }
    }
  } else {
    FootStepTimer_ = 0.1f;  // the first step sounds 0.1 s after moving starts
  }

  // 2. Once per slide.
  if (state->Sliding && !PlayedSlideAudioClip_) {
    Play(SlidingAudioClip);
    PlayedSlideAudioClip_ = true;
  }
  // Re-arms the latch once the slide is over; without this only the first slide would be heard.
  if (!state->Sliding) PlayedSlideAudioClip_ = false;

  // 3. Once per landing.
  if (controller->Landed() && !PlayedLandAudioClip_) {
    PlayRandom(LandAudioClips);
    PlayedLandAudioClip_ = true;
  }
  // The controller keeps its landed flag up while the player stays on the ground, so the latch is
  // released only when that flag drops.
  if (!controller->Landed()) PlayedLandAudioClip_ = false;
}

void MovementAudioManager::PlayJumpSound() { PlayRandom(JumpAudioClips); }

void MovementAudioManager::PlayRandom(const std::vector<std::string>& clips) {
  // An empty list has no valid index to draw, so it has to be turned away before the random pick.
  if (clips.empty()) return;
  Play(clips[random().Range(0, static_cast<int>(clips.size()))]);
}

void MovementAudioManager::Play(const std::string& clip) {
  if (fc::AudioSource* source = AudioSource.get()) source->PlayOneShot(clip);
}

}  // namespace fc
