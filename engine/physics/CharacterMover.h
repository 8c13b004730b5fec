// The character mover: an upright capsule centred on its object, moved by collision-constrained
// displacements (collide and slide). It slides along walls, climbs steps up to stepOffset, does
// not jitter on slopes within slopeLimit, and never ends a move inside a collider.
#pragma once
#include "engine/core/Component.h"

namespace fc {

enum CollisionFlags : int { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

class CharacterMover : public Component {
  FC_COMPONENT(CharacterMover, Component)
 public:
  float height = 2;
  float radius = 0.5f;
  float skinWidth = 0.08f;
  float slopeLimit = 45;
  float stepOffset = 0.3f;
  Vec3 center;

  // Moves by the displacement, stopping at and sliding along colliders. Returns CollisionFlags.
  int Move(Vec3 displacement);
  // Moves at the speed for one frame and adds gravity; returns whether it is grounded.
  bool SimpleMove(Vec3 speed);
  bool isGrounded() const { return isGrounded_; }
  Vec3 velocity() const { return velocity_; }
  int collisionFlags() const { return collisionFlags_; }
  // Layers it collides with (all by default).
  int32_t collisionMask = -1;

  void Awake() override;
  void OnDestroy() override;
  void* body = nullptr;  // internal: its Bullet collision object

 private:
  bool isGrounded_ = false;
  int collisionFlags_ = 0;
  Vec3 velocity_;
  float simpleMoveFall_ = 0;
};

}  // namespace fc
