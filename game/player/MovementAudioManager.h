// The walking player's movement sounds, each a one-shot on AudioSource: footsteps at a walking
// or running rhythm (one timer for both), one sound when a slide starts, one when the player
// lands after a fall, and a jump sound on request. An empty clip list plays nothing.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fc {

class AudioSource;
class InputManager;
class PlayerController;
class PlayerState;

class MovementAudioManager : public Component {
  FC_COMPONENT(MovementAudioManager, Component)
 public:
  // Tunables: set by the scene.
  Ref<fc::AudioSource> AudioSource;
  float TimeBetweenWalkingSteps = 0;
  float TimeBetweenRunningSteps = 0;
  std::vector<std::string> WalkingAudioClips;
  std::vector<std::string> RunningAudioClips;
  std::vector<std::string> JumpAudioClips;
  std::vector<std::string> LandAudioClips;
  std::string SlidingAudioClip;

  void PlayJumpSound();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void PlayRandom(const std::vector<std::string>& clips);
  void Play(const std::string& clip);

  // Internal state, in declared order.
  Ref<PlayerState> PlayerState_;
  Ref<PlayerController> PlayerController_;
  Ref<InputManager> InputManager_;
  float FootStepTimer_ = 0;
  bool PlayedSlideAudioClip_ = false;
  bool PlayedLandAudioClip_ = false;
};

}  // namespace fc
