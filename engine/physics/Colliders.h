// Box, sphere and capsule colliders; a collider marked isTrigger is a trigger volume whose enter
// and leave messages reach the components of both objects (also for objects that start inside).
#pragma once
#include "engine/core/Component.h"

namespace fc {

class Rigidbody;

class Collider : public Component {
  FC_COMPONENT(Collider, Component)
 public:
  Vec3 center;
  bool isTrigger = false;
  Rigidbody* attachedRigidbody() const;
  // Internal: the Bullet collision object, owned by the physics world.
  void* body = nullptr;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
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

// Upright (along the object's y axis).
class CapsuleCollider : public Collider {
  FC_COMPONENT(CapsuleCollider, Collider)
 public:
  float radius = 0.5f;
  float height = 2;
};

}  // namespace fc
