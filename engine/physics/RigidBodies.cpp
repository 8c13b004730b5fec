/*
 * Keeps one Bullet body per joined Rigidbody, its shape a compound of the object's solid
 * colliders. Join takes those colliders out of the world as bodies of their own and Leave puts
 * them back. Poses go both ways: Sync carries a Transform into Bullet and WriteBack carries a
 * simulated pose out, with the written pose in RigidState telling Sync which changes are only its
 * echo. Shape changes go through RebuildCompound, which ends in ApplySettings because inertia
 * depends on the shape.
 */
#include "engine/physics/RigidBodies.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace fc::physics {

void RigidBodies::Join(Rigidbody& r) {
  if (r.body) return;
  w_.Flush();
  auto shape = std::make_unique<btEmptyShape>();
  const btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
  // Held by a raw pointer in r.body until Leave deletes it.
  Body* b = new Body();
  b->world = &w_;
  b->kind = Kind::Rigid;
  b->owner = &r;
  b->object = &r.gameObject();
  b->rigid = std::make_unique<RigidState>();
  RigidState& s = *b->rigid;
  r.body = b;
  Transform& t = b->object->transform();
  s.builtScale = t.lossyScale();
  b->shape = std::move(shape);
  auto rb = std::make_unique<btRigidBody>(info);
  rb->setUserPointer(b);
  rb->setWorldTransform(btTransform(ToBt(t.rotation()), ToBt(t.position())));
  rb->setInterpolationWorldTransform(rb->getWorldTransform());
  b->co = std::move(rb);
  // The non-trigger colliders already on the object become the body's shape; their overlaps
  // with triggers carry over.
  for (const auto& comp : b->object->components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c || !c->body || dynamic_cast<CharacterMover*>(c)) continue;
    Body& cb = *static_cast<Body*>(c->body);
    if (cb.trigger || cb.absorbedBy) continue;
    w_.RemoveFromWorld(cb);
    w_.triggers.RetargetPairs(cb, *b, c);
    cb.absorbedBy = b;
    s.children.push_back(&cb);
  }
  s.appliedKinematic = !r.isKinematic;  // forces the first ApplySettings
  // The body was constructed with mass 0, which Bullet takes as static; the ApplySettings inside
  // this call makes it dynamic or kinematic before AddToWorld.
  RebuildCompound(*b);
  w_.AttachToTransform(*b);
  w_.AddToWorld(*b);
  bodies_.push_back(b);
  w_.triggers.RetestAll();
}

// The children get their trigger pairs back before EndPairsOf ends what is left on the body, so
// their overlaps outlive it.
void RigidBodies::Leave(Rigidbody& r, bool quiet) {
  Body* b = static_cast<Body*>(r.body);
  if (!b) return;
  RigidState& s = *b->rigid;
  Transform& t = b->object->transform();
  for (Body* cb : s.children) {
    cb->absorbedBy = nullptr;
    w_.triggers.RetargetPairs(*b, *cb, cb->collider);
    cb->synced = false;
    w_.Place(*cb, t.position(), t.rotation());
    w_.AddToWorld(*cb);
  }
  s.children.clear();
  // Actions belong to whoever added them, so they are only unregistered here; one left in the
  // world would go on stepping a deleted body.
  for (btActionInterface* a : s.actions) w_.world.removeAction(a);
  s.actions.clear();
  w_.triggers.EndPairsOf(*b, quiet);
  w_.RemoveFromWorld(*b);
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
  w_.DetachFromTransform(*b);
  w_.triggers.Leave(*b);
  w_.triggers.RetestAll();
  r.body = nullptr;
  delete b;
}

// Links the collider and rebuilds the shape; unlike Join, it neither takes the collider out of the
// world nor retargets its trigger pairs.
void RigidBodies::Absorb(Body& rigid, Body& collider) {
  collider.absorbedBy = &rigid;
  rigid.rigid->children.push_back(&collider);
  RebuildCompound(rigid);
}

// The collider must be absorbed, as absorbedBy is followed unchecked. The rebuild matters because
// the old compound still points at this collider's shape.
void RigidBodies::Release(Body& collider) {
  Body& rigid = *collider.absorbedBy;
  std::vector<Body*>& children = rigid.rigid->children;
  children.erase(std::remove(children.begin(), children.end(), &collider), children.end());
  collider.absorbedBy = nullptr;
  RebuildCompound(rigid);
}

btRigidBody* RigidBodies::BulletBody(const Rigidbody& r) {
  return r.body ? static_cast<Body*>(r.body)->bulletRigid() : nullptr;
}

// Adding the same action twice has no effect, so a step runs it once and a single RemoveAction
// takes it out.
void RigidBodies::AddAction(Body& b, btActionInterface& action) {
  std::vector<btActionInterface*>& actions = b.rigid->actions;
  if (std::find(actions.begin(), actions.end(), &action) != actions.end()) return;
  actions.push_back(&action);
  w_.world.addAction(&action);
}

void RigidBodies::RemoveAction(Body& b, btActionInterface& action) {
  std::vector<btActionInterface*>& actions = b.rigid->actions;
  auto it = std::find(actions.begin(), actions.end(), &action);
  if (it == actions.end()) return;
  actions.erase(it);
  w_.world.removeAction(&action);
}

bool RigidBodies::HasAction(const Body& b, const btActionInterface& action) {
  const std::vector<btActionInterface*>& actions = b.rigid->actions;
  return std::find(actions.begin(), actions.end(), &action) != actions.end();
}

void RigidBodies::Sync(Body& b, Vec3 pos, Quat rot, Vec3 scale) {
  RigidState& s = *b.rigid;
  bool shapeChanged = false;
  // The |= has no short circuit, so each child is rebuilt for the new scale even after one has
  // reported a change.
  for (Body* c : s.children) shapeChanged |= w_.BuildShape(*c, scale);
  if (shapeChanged || !(s.builtScale == scale)) {
    s.builtScale = scale;
    RebuildCompound(b);
  }
  if (s.dynamic && s.written) {
    // Our own write-back after the step: the body is already there.
    Vec3 d = pos - s.writtenPos;
    // The absolute value is needed because q and -q are the same rotation. The limits below allow
    // 0.1 mm (1e-4 squared is 1e-8) and about 0.16 degrees, since the dot product is the cosine of
    // half the angle.
    float q = std::fabs(rot.x * s.writtenRot.x + rot.y * s.writtenRot.y + rot.z * s.writtenRot.z +
                        rot.w * s.writtenRot.w);
    if (d.sqrLength() < 1e-8f && q > 1 - 1e-6f) return;
  }
  btRigidBody* rb = b.bulletRigid();
  btTransform tr(ToBt(rot), ToBt(pos));
  rb->setWorldTransform(tr);
  // A kinematic body keeps its old interpolation transform, from which Bullet works out its
  // velocity in the next step. A dynamic one is teleported: no velocity comes from the jump, and
  // the one it had stays.
  if (s.dynamic) {
    rb->setInterpolationWorldTransform(tr);
    rb->activate(true);
  }
  s.written = false;
  w_.movers.Disturb();
  w_.UpdateAabb(b);
}

void RigidBodies::RebuildCompound(Body& b) {
  RigidState& s = *b.rigid;
  btRigidBody* rb = b.bulletRigid();
  std::unique_ptr<btCollisionShape> shape;
  if (s.children.empty()) {
    shape = std::make_unique<btEmptyShape>();
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(s.children.size()));
    for (Body* c : s.children)
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->offset)), c->shape.get());
    shape = std::move(compound);
  }
  // The body must point at the new shape before the next line frees the old one.
  rb->setCollisionShape(shape.get());
  b.shape = std::move(shape);
  w_.movers.Disturb();
  s.appliedMass = -1;  // inertia follows the new shape
  ApplySettings(b);
  if (b.inWorld) {
    // Bullet caches a collision algorithm per overlapping pair, made for the old shape and its
    // children; dropping them makes it build new ones.
    w_.world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(rb->getBroadphaseHandle(), &w_.dispatcher);
    w_.UpdateAabb(b);
  }
}

void RigidBodies::ApplySettings(Body& b) {
  auto& r = *static_cast<Rigidbody*>(b.owner);
  RigidState& s = *b.rigid;
  btRigidBody* rb = b.bulletRigid();
  float mass = std::max(r.mass, 1e-4f);
  // Mass is clamped because Bullet reads 0 as static: a mass of 0 becomes 0.0001. Mass is not
  // compared while kinematic, where Bullet is given 0 anyway.
  if (r.isKinematic != s.appliedKinematic || (!r.isKinematic && mass != s.appliedMass)) {
    bool was = b.inWorld;
    // Bullet sorts bodies into static, kinematic and dynamic as they are added, so a change of
    // kind needs a removal and a new add.
    if (was) w_.RemoveFromWorld(b);
    if (r.isKinematic) {
      rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->setMassProps(0, btVector3(0, 0, 0));
      rb->setLinearVelocity(btVector3(0, 0, 0));
      rb->setAngularVelocity(btVector3(0, 0, 0));
      rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(0, 0, 0);
      // Without children the inertia stays zero, which Bullet takes as unable to turn; the body
      // still falls and moves.
      if (!s.children.empty()) b.shape->calculateLocalInertia(mass, inertia);
      rb->setMassProps(mass, inertia);
      rb->updateInertiaTensor();
      // Forced, because a plain setActivationState does not override the DISABLE_DEACTIVATION left
      // from being kinematic.
      rb->forceActivationState(ACTIVE_TAG);
      rb->activate(true);
    }
    s.appliedKinematic = r.isKinematic;
    s.appliedMass = mass;
    s.dynamic = !r.isKinematic;
    s.written = false;
    if (was) w_.AddToWorld(b);
  }
  if (r.useGravity != s.appliedGravity || !(w_.appliedGravity == w_.owner.gravity)) {
    if (r.useGravity) {
      // The flag decides whether Bullet's world may overwrite this body's gravity, so it changes
      // together with the value.
      rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(ToBt(w_.owner.gravity));
    } else {
      rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(btVector3(0, 0, 0));
    }
    s.appliedGravity = r.useGravity;
  }
}

bool RigidBodies::ApplyAllSettings() {
  bool anyDynamic = false;
  for (Body* b : bodies_) {
    ApplySettings(*b);
    anyDynamic |= b->rigid->dynamic;
  }
  return anyDynamic;
}

// Closes the gap between a body's present and interpolation transforms, such as Sync leaves on a
// kinematic body, and refreshes its box; bodies without a gap are skipped.
void RigidBodies::HoldBoxes() {
  for (Body* b : bodies_) {
    const btTransform& now = b->co->getWorldTransform();
    const btTransform& then = b->co->getInterpolationWorldTransform();
    if (now.getOrigin() == then.getOrigin() && now.getBasis() == then.getBasis()) continue;
    b->co->setInterpolationWorldTransform(now);
    w_.movers.Disturb();
    w_.UpdateAabb(*b);
  }
}

void RigidBodies::WriteBack() {
  for (Body* b : bodies_) {
    RigidState& s = *b->rigid;
    if (s.dynamic) w_.triggers.Moved(*b);  // simulated: Bullet may have moved it, awake or falling asleep
    if (!s.dynamic || !b->co->isActive()) continue;
    Transform& tr = b->object->transform();
    // Taken once: a later teleport through Sync does not move the place a fallen body returns to.
    if (!s.startSet) {  // where it was before its first simulated step
      s.startPos = tr.position();
      s.startRot = tr.rotation();
      s.startSet = true;
    }
    if (b->co->getWorldTransform().getOrigin().y() < s.startPos.y - PhysicsWorld::kFallDepth) {
      // Fallen out of the world: back to its start, at rest.
      w_.engine.log().Write("Rigidbody: " + ObjectPath(b->object) + " fell out of the world and is put back");
      // The code below then copies this pose to the Transform in the same pass.
      btRigidBody* body = b->bulletRigid();
      body->setWorldTransform(btTransform(ToBt(s.startRot), ToBt(s.startPos)));
      body->setInterpolationWorldTransform(body->getWorldTransform());
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->clearForces();
    }
    const btTransform& t = b->co->getWorldTransform();
    tr.SetPositionAndRotation(ToFc(t.getOrigin()), ToFc(t.getRotation()).normalized());
    // Read back from the Transform rather than from Bullet, so that rounding on the way through it
    // does not look like an outside move to Sync.
    s.writtenPos = tr.position();
    s.writtenRot = tr.rotation();
    s.written = true;
  }
}

}  // namespace fc::physics
