// Shows an animator's state as a pose: while the animator (on this object or an ancestor) is in
// one of `states`, this object turns toward the matching entry of `rotations` (local Euler
// degrees) at turnSpeed degrees a second. A door's "Open" and "Closed", a crate's lid.
//
// Depends on engine/core.
#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace fc {

class StatePose : public Component {
  FC_COMPONENT(StatePose, Component)
 public:
  std::vector<std::string> states;  // "Open", or a full path "Base Layer.Open"
  std::vector<Vec3> rotations;
  float turnSpeed = 180;

  void Start() override;
  void Update() override;

 private:
  Ref<Animator> animator_;
  std::vector<int> hashes_;
};

}  // namespace fc
