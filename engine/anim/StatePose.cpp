/*
 * Turns an object a step each frame toward the rotation at the same index as the animator's
 * current state, found by the hashes Start makes; with no match it stays as it is.
 */
#include "engine/anim/StatePose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace fc {

namespace {
float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// The share t of the way from a to b, along the shorter way round.
Quat Toward(Quat a, Quat b, float t) {
  // b and -b are the same rotation, so flipping the sign changes the path and not the goal.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
}
// Rounding can take the dot product just above 1, where acos gives NaN.
float DegreesBetween(Quat a, Quat b) { return 2 * std::acos(std::min(1.0f, std::abs(Dot(a, b)))) * kRad2Deg; }
}  // namespace

void StatePose::Bind(ClassBuilder<StatePose>& c) {
  c.field("states", &StatePose::states).field("rotations", &StatePose::rotations).field("turnSpeed", &StatePose::turnSpeed);
}

void StatePose::Start() {
  animator_ = gameObject().GetComponentInParent<Animator>();
  hashes_.clear();
  for (const std::string& s : states) hashes_.push_back(StringToHash(s.find('.') == std::string::npos ? "Base Layer." + s : s));
}

void StatePose::Update() {
  const Animator* a = animator_.get();
  if (!a) return;
  const int now = a->currentStateHash(0);
  for (size_t i = 0; i < hashes_.size() && i < rotations.size(); i++) {
    if (hashes_[i] != now) continue;
    const Quat goal = Quat::Euler(rotations[i]);
    const Quat from = transform().localRotation();
    const float angle = DegreesBetween(from, goal);
    // At 180 degrees a second and 0.02 s a frame the step is 3.6 degrees, so with 90 to go t is
    // 0.04. Near zero the goal is taken at once, which avoids dividing by 0.
    const float t = angle > 1e-3f ? std::min(1.0f, turnSpeed * time().deltaTime / angle) : 1;
    transform().SetLocalRotation(Toward(from, goal, t));
    return;
  }
}

}  // namespace fc
