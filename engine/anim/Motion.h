// Scenery that moves by itself: from the place and rotation its object had when it started, it
// slides at `velocity` (units a second, in its parent's space) and turns at `angularVelocity`
// (degrees a second about its own axes) in game time. With a `period` above 0 it goes back to
// the start every period seconds, so a car crossing a street comes round again; without one it
// goes on (a turntable turns for ever). For things nothing collides with: it moves no body.
//
// Depends on engine/core.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class Motion : public Component {
  FC_COMPONENT(Motion, Component)
 public:
  Vec3 velocity;
  Vec3 angularVelocity;
  float period = 0;

  void Start() override;
  void Update() override;
  double elapsed() const { return elapsed_; }  // within the period

 private:
  void Place();

  Vec3 startPosition_;
  Quat startRotation_;
  double elapsed_ = 0;
};

}  // namespace fc
