/*
 * Walks a pedestrian by handing destinations to its navigation agent. Each frame Update measures
 * the distance to the current place, then lets KeepClear push the pedestrian out of a blocker and
 * report whether one stands ahead, in which case the frame ends there. Otherwise it keeps walking
 * or, once near enough, draws a number that SetTarget turns into the next place. Start has to run
 * first, since it supplies the agent and the first place.
 */
#include "game/missions/PeopleMove.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/services/CarController.h"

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
      .field("stopDistance", &PeopleMove::stopDistance_)
      .readOnly("waiting", &PeopleMove::waiting_);
}

void PeopleMove::Start() {
  nav_ = GetComponent<NavMeshAgent>();
  // Agrees with the initial targetNumber_ of 1, so the first arrival counts as reaching place 1.
  theTarget_ = target1_;
  FindBlockers();
}

void PeopleMove::FindBlockers() {
  sinceBlockers_ = 0;
  blockers_[0] = engine().FindWithTag("FpsPlayer");
  blockers_[1] = engine().FindWithTag("Player");
}

bool PeopleMove::KeepClear() {
  sinceBlockers_ += time().deltaTime;
  if (sinceBlockers_ >= 1) FindBlockers();
  const Vec3 at = transform().position();
  const Vec3 heading = theTarget_ - at;
  bool inTheWay = false;
  for (const Ref<GameObject>& ref : blockers_) {
    const GameObject* blocker = ref.get();
    if (!blocker || !blocker->activeInHierarchy()) continue;
    const float space = blocker->GetComponent<CarController>() ? kCarSpace : kWalkerSpace;
    const Vec3 b = blocker->transform().position();
    // Height is left out, so spacing is measured on the ground plane only.
    Vec3 away{at.x - b.x, 0, at.z - b.z};
    const float d = away.length();
    if (d < space) {
      // Pushed aside, on the ground where it stands.
      away = d > 1e-4f ? away * (1 / d) : Vec3{1, 0, 0};
      transform().SetPosition(Vec3{b.x, at.y, b.z} + away * space);
    }
    const Vec3 flatHeading{heading.x, 0, heading.z};
    // Outside the pushing distance this holds for a blocker within about 66 degrees of the heading
    // (cosine above 0.4). A walker counts up to 0.9 + 1.2 = 2.1 metres away, a car up to 3.8. With
    // almost no heading left, nothing is in the way.
    if (d < space + kLookAhead && flatHeading.sqrLength() > 1e-6f && Dot(away * -1, flatHeading) > 0.4f * d * flatHeading.length())
      inTheWay = true;
  }
  return inTheWay;
}

void PeopleMove::Update() {
  distanceToTarget_ = Distance(theTarget_, transform().position());
  waiting_ = KeepClear();
  if (waiting_) {
    // Read after KeepClear, so the agent holds the pushed position. The target and its number stay
    // untouched, and the walk later resumes to the same place.
    if (nav_) nav_->SetDestination(transform().position());  // stands until the way is clear
    return;
  }
  if (distanceToTarget_ > stopDistance_) {
    if (nav_) nav_->SetDestination(theTarget_);
    randomizer_ = true;
    // Remembers the number being walked to, so that on arrival the draw can tell which place was
    // just reached.
    nextTargetNumber_ = targetNumber_;
  } else if (distanceToTarget_ < stopDistance_) {
    // Lets one arrival draw only once; a frame of walking arms it again.
    if (randomizer_) {
      randomizer_ = false;
      const int r = random().Range(1, totalTarget_);
      targetNumber_ = r;
      // Range leaves out its upper bound: with totalTarget_ 4 it gives 1 to 3, and drawing 3 again
      // at place 3 moves on to 4.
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
