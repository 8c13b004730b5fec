// Box, sphere and capsule colliders; a collider marked isTrigger is a trigger volume whose enter
// and leave messages reach the components of both objects (also for objects that start inside).
//
// A collider joins the physics world when it is enabled and leaves it when it is disabled or
// destroyed; it follows its object's world position, rotation and lossy scale (the world syncs
// moved transforms before each step and each query). Shape fields (size, radius, height, center,
// isTrigger) are read when the collider joins and whenever its transform changes.
// Scale: a box scales per axis, a sphere by the largest axis, a capsule's radius by the larger of
// x and z and its height by y.
// Depends on engine/core and Bullet.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class Rigidbody;

class Collider : public Component {
  FC_COMPONENT(Collider, Component)
 public:
  ~Collider() override;
  Vec3 center;
  bool isTrigger = false;
  // The rigid body on this object or its nearest parent that has one; nullptr when none.
  Rigidbody* attachedRigidbody() const;
  // Off: only trigger volumes see the collider (it makes no contacts; casts and movers pass
  // through it), as a car's wheel is counted by zones while its suspension carries the car.
  bool collides() const { return collides_; }
  void setCollides(bool on);
  // Internal: the physics world's record of this collider (nullptr while it is not in the world).
  void* body = nullptr;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool collides_ = true;
};

class BoxCollider : public Collider {
  FC_COMPONENT(BoxCollider, Collider)
 public:
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
  FC_COMPONENT(SphereCollider, Collider)
 public:
  float radius = 0.5f;
};

// Upright (along the object's y axis). A height below 2 × radius makes it a sphere.
class CapsuleCollider : public Collider {
  FC_COMPONENT(CapsuleCollider, Collider)
 public:
  float radius = 0.5f;
  float height = 2;
};

}  // namespace fc
