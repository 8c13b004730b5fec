// A pedestrian walking between up to four places with the navigation-mesh agent on its object:
// it walks to the current place, and on arrival picks another at random, never the one just
// reached unless there is only one.
//
// Depends on engine/core, engine/nav.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class NavMeshAgent;

class PeopleMove : public Component {
  FC_COMPONENT(PeopleMove, Component)
 public:
  void Start() override;
  void Update() override;

 private:
  // Maps targetNumber (1 to 4) to its place; any other number keeps theTarget.
  void SetTarget();

  Ref<NavMeshAgent> nav_;
  bool randomizer_ = true;
  int nextTargetNumber_ = 0;
  Vec3 theTarget_;
  int targetNumber_ = 1;
  float distanceToTarget_ = 0;
  int totalTarget_ = 0;
  Vec3 target1_, target2_, target3_, target4_;
  float stopDistance_ = 0.8f;
};

}  // namespace fc
