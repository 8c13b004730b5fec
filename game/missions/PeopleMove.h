// A pedestrian walking between up to four places with the navigation-mesh agent on its object:
// it walks to the current place, and on arrival picks another at random, never the one just
// reached unless there is only one. It keeps clear of the player and the player's car (the
// objects tagged "FpsPlayer" and "Player"): it waits while one stands in its way, and one that
// comes at it pushes it aside instead of passing through it.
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

  static constexpr float kWalkerSpace = 0.9f;  // metres kept between centres: a walker
  static constexpr float kCarSpace = 2.6f;     // a car, round its centre
  static constexpr float kLookAhead = 1.2f;    // metres beyond that it waits for one in its way

 private:
  // What to keep clear of, looked up again every second (a car appears, the player gets out).
  void FindBlockers();
  // True when a blocker stands in the way ahead; pushes the pedestrian out of any it is inside.
  bool KeepClear();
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

  Ref<GameObject> blockers_[2];
  float sinceBlockers_ = 0;
  bool waiting_ = false;
};

}  // namespace fc
