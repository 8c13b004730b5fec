// The body every collider, character mover and rigid body has in the world: what all kinds share
// (its Bullet object and shape, where it was last synced, its place on its transform). What one
// kind alone needs is a state of its own, made and kept by the part that owns that kind:
//   MoverState    Movers          (Movers.h)
//   RigidState    RigidBodies     (RigidBodies.h)
//   TriggerState  TriggerVolumes  (TriggerVolumes.h): a trigger's overlaps
//   GhostState    TriggerVolumes: a collider only triggers see
// Depends on engine/core and Bullet.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/physics/Physics.h"

namespace fc::physics {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToFc(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToFc(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

enum class Kind : uint8_t { Box, Sphere, Capsule, Mover, Rigid };

struct MoverState;
struct RigidState;
struct TriggerState;
struct GhostState;

// The first body on a transform watches it for all of its bodies (`nextOnTransform` chains them in
// the order they came): it is queued in the world's dirty list when the transform moves.
struct Body final : TransformWatcher {
  Body();
  ~Body();

  PhysicsWorld::Impl* world = nullptr;
  Kind kind = Kind::Box;
  std::unique_ptr<btCollisionObject> co;  // its Bullet object, whose user pointer is this body: a btRigidBody for Kind::Rigid
  btBroadphaseProxy* proxy = nullptr;      // co's broadphase handle while it is in the world (not a ghost)
  GameObject* object = nullptr;
  Component* owner = nullptr;    // the Collider or the Rigidbody
  Collider* collider = nullptr;  // owner as a collider; nullptr for a rigid body
  std::unique_ptr<btCollisionShape> shape;
  btVector3 builtDims{-1, -1, -1};  // what a collider's Bullet shape was built from
  Vec3 offset;                      // centre in world axes from the object's position
  Body* absorbedBy = nullptr;       // collider: the rigid body whose compound holds its shape
  bool inWorld = false;
  bool synced = false;
  Vec3 syncedPos;
  Quat syncedRot;
  bool queued = false;  // as its transform's watcher, in the world's dirty list
  Body* nextOnTransform = nullptr;
  int pairs = 0;         // trigger pairs in which it is the other side
  uint64_t movedIn = 0;  // the round of trigger updates in which it last moved (TriggerVolumes)

  // The state of its kind, each made by its owning part (nullptr where it is not that kind).
  std::unique_ptr<MoverState> mover;
  std::unique_ptr<RigidState> rigid;
  std::unique_ptr<TriggerState> trigger;
  std::unique_ptr<GhostState> ghost;

  // A mover's sizes, from what its shape was built from (see BuildShape).
  float moverRadius() const { return builtDims.x(); }
  float moverHalfHeight() const { return builtDims.y() + builtDims.x(); }
  float moverSkin() const { return builtDims.z(); }

  void TransformChanged(Transform&) override;
  btConvexShape* convex() const { return static_cast<btConvexShape*>(shape.get()); }
  btRigidBody* bulletRigid() const { return static_cast<btRigidBody*>(co.get()); }  // Kind::Rigid only
  bool dynamic() const;  // a simulated rigid body, not kinematic
  // A rigid body with no colliders: nothing meets it.
  bool emptyRigid() const;
};

// Every object in the world is a body's: its user pointer.
inline Body* BodyOf(const btCollisionObject* co) { return co ? static_cast<Body*>(co->getUserPointer()) : nullptr; }

inline Body* BodyOf(const btBroadphaseProxy* p) {
  return p ? BodyOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

}  // namespace fc::physics
