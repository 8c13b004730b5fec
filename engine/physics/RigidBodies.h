// The world's side of rigid bodies: each one's compound of its object's colliders, its settings
// applied to Bullet, its write-back after a simulated step, and the actions stepped with it.
// Depends on engine/core and Bullet.
#pragma once
#include <vector>

#include "engine/physics/Body.h"
#include "engine/physics/Rigidbody.h"

namespace fc::physics {

struct RigidState {
  std::vector<Body*> children;  // compound child i
  bool dynamic = false;         // simulated, not kinematic
  Vec3 builtScale{-1, -1, -1};  // the scale its compound was built at
  Vec3 writtenPos;
  Quat writtenRot;
  bool written = false;
  bool appliedKinematic = false, appliedGravity = true;
  float appliedMass = -1;
  Vec3 startPos;  // its place before its first simulated step, where a fall out of the world ends
  Quat startRot;
  bool startSet = false;
  std::vector<btActionInterface*> actions;  // stepped with it; they leave the world with it
};

class RigidBodies {
 public:
  explicit RigidBodies(PhysicsWorld::Impl& world) : w_(world) {}

  void Join(Rigidbody& r);
  void Leave(Rigidbody& r, bool quiet);
  // A collider on the body's object joins its compound, or leaves it.
  void Absorb(Body& rigid, Body& collider);
  void Release(Body& collider);
  // A rigid body's transform (and scale) to Bullet, unless it is where its own write-back put it.
  void Sync(Body& rigid, Vec3 pos, Quat rot, Vec3 scale);
  void RebuildCompound(Body& rigid);
  void ApplySettings(Body& rigid);
  // Applies every rigid body's settings; true if any is dynamic.
  bool ApplyAllSettings();
  // Not simulated: kinematic bodies' boxes must not keep reaching back to their last step.
  void HoldBoxes();
  // Simulated bodies move their objects.
  void WriteBack();
  void AddAction(Body& rigid, btActionInterface& action);
  void RemoveAction(Body& rigid, btActionInterface& action);
  static bool HasAction(const Body& rigid, const btActionInterface& action);
  // The Bullet body of a rigid body in the world; nullptr while it is not in the world.
  static btRigidBody* BulletBody(const Rigidbody& r);

 private:
  PhysicsWorld::Impl& w_;
  std::vector<Body*> bodies_;
};

}  // namespace fc::physics
