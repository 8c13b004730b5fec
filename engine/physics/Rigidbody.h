// A simulated body. Its shape is made of the non-trigger colliders on its own object (colliders
// on child objects stay separate and follow their transforms; they never collide with the body
// they belong to). Its centre of mass is the object's origin. A dynamic body moves its object's
// transform after each physics step; a kinematic body follows its transform and pushes dynamic
// bodies. Bodies are only simulated while some dynamic body exists, so scenes without any cost
// nothing per step.
// Depends on engine/core and Bullet.
#pragma once
#include "engine/core/Component.h"

namespace fc {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Component {
  FC_COMPONENT(Rigidbody, Component)
 public:
  ~Rigidbody() override;
  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  // Force and Acceleration act over the next physics step; Impulse and VelocityChange at once.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void setKinematic(bool kinematic);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void* body = nullptr;  // internal: the physics world's record (a btRigidBody inside)
};

// Adds a rigid body to an object at run time; an object that already has one keeps it.
Rigidbody* AddRigidbody(GameObject& object);

}  // namespace fc
