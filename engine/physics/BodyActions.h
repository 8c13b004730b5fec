// What the raycast vehicle (RaycastVehicle.cpp) needs of the world, and all it reaches of it: the
// chassis's btRigidBody, actions that Bullet steps with it, and a caster for its wheel rays that
// takes the world's short-query path instead of Bullet's walk of the whole broadphase per ray.
// Inside engine/physics only.
// Depends on engine/core and Bullet.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace fc {

namespace physics {
struct Body;
}

// The rigid body's Bullet body; nullptr while it is not in the world. A Rigidbody that leaves
// the world and joins it again has a new one.
btRigidBody* BulletBody(const Rigidbody& r);

// Bullet steps the action with the world (after it has moved the bodies). It leaves the world
// with the body (disabled or destroyed), so it never reaches a freed body: add it again to the
// new body that BulletBody then gives.
void AddBodyAction(Rigidbody& r, btActionInterface& action);
void RemoveBodyAction(Rigidbody& r, btActionInterface& action);  // nothing if it is not there
// Whether the action is stepped with the body the rigid body has now. A body that left and came
// back is a new one, which may well sit where the freed one sat: only this tells them apart.
bool HasBodyAction(const Rigidbody& r, const btActionInterface& action);

// Casts a car's wheel rays against the world's colliders on the default raycast layers, except
// the car's own (its body and the colliders on its children), trigger volumes, colliders only
// triggers see, and character movers (nobody drives over a walker). Boxes are met exactly
// without asking Bullet.
class WheelRaycaster final : public btVehicleRaycaster {
 public:
  explicit WheelRaycaster(Rigidbody& car);
  // Before the rays of a step: one walk of the broadphase for the box that holds them all.
  void Gather(const btVector3& mn, const btVector3& mx);
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  Rigidbody& car_;
  std::vector<physics::Body*> near_;
};

}  // namespace fc
