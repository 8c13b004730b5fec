// The character mover: an upright capsule centred on its object (+ center), moved by
// collision-constrained displacements (collide and slide). It slides along walls, climbs steps up
// to stepOffset, does not jitter on slopes within slopeLimit, and never ends a move inside a
// collider. It is a collider itself: casts meet it, and it enters and leaves trigger volumes.
//
// The capsule keeps skinWidth of free space between itself and everything it touches (it rests
// skinWidth above the ground), so probes from its lower hemisphere reach the ground within
// 2 × skinWidth. A move is three passes of convex sweeps: up (the rising part), side (the
// horizontal part; walkable slopes are climbed, steeper ones act as walls, a blocked side move
// tries a step up to stepOffset), down (the falling part, plus stepOffset of ground snapping
// when the mover was grounded, so it keeps to slopes and steps going down). Ground steeper than
// slopeLimit is slid down under a falling move. height, radius, skinWidth and center may change
// at run time; the next move pushes the capsule out of anything it then overlaps.
// Depends on engine/core and Bullet.
#pragma once
#include "engine/physics/Colliders.h"

namespace fc {

enum CollisionFlags : int { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

class CharacterMover : public Collider {
  FC_COMPONENT(CharacterMover, Collider)
 public:
  float height = 2;
  float radius = 0.5f;
  float skinWidth = 0.08f;
  float slopeLimit = 45;
  float stepOffset = 0.3f;

  // Moves by the displacement, stopping at and sliding along colliders. Returns CollisionFlags.
  int Move(Vec3 displacement);
  // Moves at the speed (its vertical part ignored) for one frame and adds gravity; returns
  // whether it is grounded.
  bool SimpleMove(Vec3 speed);
  // The last move ended on ground below (kCollidedBelow).
  bool isGrounded() const { return isGrounded_; }
  // The last move's actual displacement ÷ the frame time.
  Vec3 velocity() const { return velocity_; }
  int collisionFlags() const { return collisionFlags_; }
  // Layers it collides with (all by default).
  int32_t collisionMask = -1;
  // A move that ends more than PhysicsWorld::kFallDepth below the lowest ground it stood on (or
  // its first place) puts it back on ground it stood on a little before (kSafePlaceAge), its
  // velocity cleared: how many times.
  // Whoever keeps a velocity of its own clears it when this count grows.
  int fallsCaught() const { return fallsCaught_; }

 private:
  static constexpr double kSafePlaceAge = 0.5;  // seconds
  void catchFall();
  Vec3 safePlace_, recentPlace_;
  double recentAt_ = 0;
  float lowestGround_ = 0;
  bool safeSet_ = false;
  int fallsCaught_ = 0;
  bool isGrounded_ = false;
  int collisionFlags_ = 0;
  Vec3 velocity_;
  float simpleMoveFall_ = 0;
};

}  // namespace fc
