/*
 * Registers the colliders' serialized fields and ties each collider's membership in the physics
 * world to its component life cycle. Enabling joins the world, and disabling, destroying or
 * freeing leaves it. `body` is the shared sign of membership: the paths that leave test it first,
 * so a collider outside the world is passed over.
 */
#include "engine/physics/Colliders.h"

#include "engine/physics/PhysicsInternal.h"

namespace fc {

void Collider::Bind(ClassBuilder<Collider>&) {}

void BoxCollider::Bind(ClassBuilder<BoxCollider>& c) {
  // &Collider::center is a pointer to a member of Collider; the cast makes it one of BoxCollider,
  // the class this builder describes.
  c.field("size", &BoxCollider::size).field("center", static_cast<Vec3 BoxCollider::*>(&Collider::center)).field("isTrigger", static_cast<bool BoxCollider::*>(&Collider::isTrigger));
}

void SphereCollider::Bind(ClassBuilder<SphereCollider>& c) {
  c.field("radius", &SphereCollider::radius)
      .field("center", static_cast<Vec3 SphereCollider::*>(&Collider::center))
      .field("isTrigger", static_cast<bool SphereCollider::*>(&Collider::isTrigger));
}

void CapsuleCollider::Bind(ClassBuilder<CapsuleCollider>& c) {
  c.field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("center", static_cast<Vec3 CapsuleCollider::*>(&Collider::center))
      .field("isTrigger", static_cast<bool CapsuleCollider::*>(&Collider::isTrigger));
}

Collider::~Collider() {
  // Freed without OnDestroy (the engine going away): let go quietly.
  if (body) static_cast<physics::Body*>(body)->world->Leave(*this, true);
}

// Looked up at each call, not cached, so the answer follows changes of parent.
Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::setCollides(bool on) {
  // Setting the same value again must not cost a leave and a rejoin.
  if (on == collides_) return;
  collides_ = on;
  // Joins again as the other kind: a rigid body's compound never holds a collider that only
  // triggers see.
  if (!body) return;
  // Taken before Leave, since `body` can't be relied on to lead to the world afterwards.
  PhysicsWorld::Impl& world = *static_cast<physics::Body*>(body)->world;
  world.Leave(*this, false);
  world.Join(*this);
}

void Collider::Awake() {}
void Collider::OnEnable() { engine().module<PhysicsWorld>().impl().Join(*this); }
void Collider::OnDisable() {
  if (body) static_cast<physics::Body*>(body)->world->Leave(*this, false);
}
void Collider::OnDestroy() {
  if (body) static_cast<physics::Body*>(body)->world->Leave(*this, false);
}

}  // namespace fc
