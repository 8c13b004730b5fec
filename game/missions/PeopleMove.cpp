#include "game/missions/PeopleMove.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"

namespace fc {

void PeopleMove::Bind(ClassBuilder<PeopleMove>& c) {
  c.readOnly("nav", &PeopleMove::nav_)
      .readOnly("randomizer", &PeopleMove::randomizer_)
      .readOnly("nextTargetNumber", &PeopleMove::nextTargetNumber_)
      .readOnly("theTarget", &PeopleMove::theTarget_)
      .readOnly("targetNumber", &PeopleMove::targetNumber_)
      .readOnly("distanceToTarget", &PeopleMove::distanceToTarget_)
      .field("totalTarget", &PeopleMove::totalTarget_)
      .field("target1", &PeopleMove::target1_)
      .field("target2", &PeopleMove::target2_)
      .field("target3", &PeopleMove::target3_)
      .field("target4", &PeopleMove::target4_)
      .field("stopDistance", &PeopleMove::stopDistance_);
}

void PeopleMove::Start() {
  nav_ = GetComponent<NavMeshAgent>();
  theTarget_ = target1_;
}

void PeopleMove::Update() {
  distanceToTarget_ = Distance(theTarget_, transform().position());
  if (distanceToTarget_ > stopDistance_) {
    if (nav_) nav_->SetDestination(theTarget_);
    randomizer_ = true;
    nextTargetNumber_ = targetNumber_;
  } else if (distanceToTarget_ < stopDistance_) {
    if (randomizer_) {
      randomizer_ = false;
      const int r = random().Range(1, totalTarget_);
      targetNumber_ = r;
      if (r == nextTargetNumber_) targetNumber_ = r + 1 > totalTarget_ ? 1 : r + 1;
    }
    SetTarget();
  }
}

void PeopleMove::SetTarget() {
  switch (targetNumber_) {
    case 1: theTarget_ = target1_; break;
    case 2: theTarget_ = target2_; break;
    case 3: theTarget_ = target3_; break;
    case 4: theTarget_ = target4_; break;
    default: break;
  }
}

}  // namespace fc
