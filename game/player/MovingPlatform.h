// A platform that travels its waypoints in a loop at a constant speed, landing exactly on each,
// and carries the survival character standing on top of it by handing it the platform's step of
// every frame.
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace fc {

class PlayerControllerLowPolly;

class MovingPlatform : public Component {
  FC_COMPONENT(MovingPlatform, Component)
 public:
  static constexpr float kArrived = 0.05f;
  static constexpr float kTopMargin = 0.1f;

  // Tunables: set by the scene.
  float Speed = 1.5f;
  std::vector<Ref<GameObject>> Positions;

  int currentIndex() const { return mCurrentIndex_; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  Vec3 CurrentTarget() const;

  int mCurrentIndex_ = 0;
  Ref<PlayerControllerLowPolly> mPlayer_;
};

}  // namespace fc
