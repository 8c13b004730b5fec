#pragma once
#include "engine/core/Component.h"

namespace fc {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Component {
  FC_COMPONENT(Rigidbody, Component)
 public:
  float mass = 1;
  bool isKinematic = false;
  bool useGravity = true;
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void setKinematic(bool kinematic);
};

// Adds a rigid body to an object at run time; an object that already has one keeps it.
Rigidbody* AddRigidbody(GameObject& object);

}  // namespace fc
