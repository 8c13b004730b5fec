#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace fc {

using namespace physics;

void Rigidbody::Bind(ClassBuilder<Rigidbody>& c) {
  c.field("mass", &Rigidbody::mass).field("isKinematic", &Rigidbody::isKinematic).field("useGravity", &Rigidbody::useGravity);
}

Rigidbody::~Rigidbody() {
  if (body) static_cast<Body*>(body)->world->LeaveRigid(*this, true);
}

void Rigidbody::OnEnable() { engine().module<PhysicsWorld>().impl().JoinRigid(*this); }
void Rigidbody::OnDisable() {
  if (body) static_cast<Body*>(body)->world->LeaveRigid(*this, false);
}
void Rigidbody::OnDestroy() {
  if (body) static_cast<Body*>(body)->world->LeaveRigid(*this, false);
}

Vec3 Rigidbody::velocity() const {
  btRigidBody* rb = PhysicsWorld::Impl::BulletBody(*this);
  return rb ? ToFc(rb->getLinearVelocity()) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
  if (!body) return;
  Body& b = *static_cast<Body*>(body);
  b.world->ApplyRigidSettings(b);
  if (!b.dynamic) return;
  btRigidBody* rb = b.rigid();
  rb->setLinearVelocity(ToBt(v));
  rb->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!body) return;
  Body& b = *static_cast<Body*>(body);
  b.world->ApplyRigidSettings(b);
  if (!b.dynamic) return;
  btRigidBody* rb = b.rigid();
  switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: rb->applyCentralForce(ToBt(force * std::max(mass, 1e-4f))); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(force)); break;
  }
  rb->activate(true);
}

void Rigidbody::setKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (body) static_cast<Body*>(body)->world->ApplyRigidSettings(*static_cast<Body*>(body));
}

Rigidbody* AddRigidbody(GameObject& object) {
  if (Rigidbody* r = object.GetComponent<Rigidbody>()) return r;
  return object.AddComponent<Rigidbody>();
}

// ---------------------------------------------------------------- the world's side

void PhysicsWorld::Impl::JoinRigid(Rigidbody& r) {
  if (r.body) return;
  Flush();
  auto shape = std::make_unique<btEmptyShape>();
  const btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
  auto* block = new BodyBlock<btRigidBody>(info);
  Body* b = &block->body;
  b->world = this;
  b->kind = Kind::Rigid;
  b->owner = &r;
  b->object = &r.gameObject();
  r.body = b;
  Transform& t = b->object->transform();
  b->builtScale = t.lossyScale();
  b->shape = std::move(shape);
  btRigidBody* rb = &block->object;
  rb->setWorldTransform(btTransform(ToBt(t.rotation()), ToBt(t.position())));
  rb->setInterpolationWorldTransform(rb->getWorldTransform());
  b->co = rb;
  // The non-trigger colliders already on the object become the body's shape; their overlaps
  // with triggers carry over.
  for (const auto& comp : b->object->components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c || !c->body || dynamic_cast<CharacterMover*>(c)) continue;
    Body& cb = *static_cast<Body*>(c->body);
    if (cb.trigger || cb.absorbedBy) continue;
    RemoveFromWorld(cb);
    RetargetPairs(cb, *b, c);
    cb.absorbedBy = b;
    b->children.push_back(&cb);
  }
  b->appliedKinematic = !r.isKinematic;  // forces the first ApplyRigidSettings
  RebuildCompound(*b);
  AttachToTransform(*b);
  AddToWorld(*b);
  rigids.push_back(b);
}

void PhysicsWorld::Impl::LeaveRigid(Rigidbody& r, bool quiet) {
  Body* b = static_cast<Body*>(r.body);
  if (!b) return;
  Transform& t = b->object->transform();
  for (Body* cb : b->children) {
    cb->absorbedBy = nullptr;
    RetargetPairs(*b, *cb, cb->collider);
    cb->synced = false;
    Place(*cb, t.position(), t.rotation());
    AddToWorld(*cb);
  }
  b->children.clear();
  for (btActionInterface* a : b->actions) world.removeAction(a);
  b->actions.clear();
  EndPairsOf(*b, quiet);
  RemoveFromWorld(*b);
  rigids.erase(std::remove(rigids.begin(), rigids.end(), b), rigids.end());
  DetachFromTransform(*b);
  r.body = nullptr;
  DeleteBody(b);
}

btRigidBody* PhysicsWorld::Impl::BulletBody(const Rigidbody& r) {
  return r.body ? static_cast<Body*>(r.body)->rigid() : nullptr;
}

void PhysicsWorld::Impl::SyncRigid(Body& b, Vec3 pos, Quat rot, Vec3 scale) {
  bool shapeChanged = false;
  for (Body* c : b.children) shapeChanged |= BuildShape(*c, scale);
  if (shapeChanged || !(b.builtScale == scale)) {
    b.builtScale = scale;
    RebuildCompound(b);
  }
  if (b.dynamic && b.written) {
    // Our own write-back after the step: the body is already there.
    Vec3 d = pos - b.writtenPos;
    float q = std::fabs(rot.x * b.writtenRot.x + rot.y * b.writtenRot.y + rot.z * b.writtenRot.z +
                        rot.w * b.writtenRot.w);
    if (d.sqrLength() < 1e-8f && q > 1 - 1e-6f) return;
  }
  btRigidBody* rb = b.rigid();
  btTransform tr(ToBt(rot), ToBt(pos));
  rb->setWorldTransform(tr);
  if (b.dynamic) {
    rb->setInterpolationWorldTransform(tr);
    rb->activate(true);
  }
  b.written = false;
  epoch++;
  UpdateAabb(b);
}

void PhysicsWorld::Impl::RebuildCompound(Body& b) {
  btRigidBody* rb = b.rigid();
  std::unique_ptr<btCollisionShape> shape;
  if (b.children.empty()) {
    shape = std::make_unique<btEmptyShape>();
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    for (Body* c : b.children)
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->offset)), c->shape.get());
    shape = std::move(compound);
  }
  rb->setCollisionShape(shape.get());
  b.shape = std::move(shape);
  epoch++;
  b.appliedMass = -1;  // inertia follows the new shape
  ApplyRigidSettings(b);
  if (b.inWorld) {
    world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(rb->getBroadphaseHandle(), &dispatcher);
    UpdateAabb(b);
  }
}

void PhysicsWorld::Impl::ApplyRigidSettings(Body& b) {
  auto& r = *static_cast<Rigidbody*>(b.owner);
  btRigidBody* rb = b.rigid();
  float mass = std::max(r.mass, 1e-4f);
  if (r.isKinematic != b.appliedKinematic || (!r.isKinematic && mass != b.appliedMass)) {
    bool was = b.inWorld;
    if (was) RemoveFromWorld(b);
    if (r.isKinematic) {
      rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->setMassProps(0, btVector3(0, 0, 0));
      rb->setLinearVelocity(btVector3(0, 0, 0));
      rb->setAngularVelocity(btVector3(0, 0, 0));
      rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(0, 0, 0);
      if (!b.children.empty()) b.shape->calculateLocalInertia(mass, inertia);
      rb->setMassProps(mass, inertia);
      rb->updateInertiaTensor();
      rb->forceActivationState(ACTIVE_TAG);
      rb->activate(true);
    }
    b.appliedKinematic = r.isKinematic;
    b.appliedMass = mass;
    b.dynamic = !r.isKinematic;
    b.written = false;
    if (was) AddToWorld(b);
  }
  if (r.useGravity != b.appliedGravity || !(appliedGravity == owner.gravity)) {
    if (r.useGravity) {
      rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(ToBt(owner.gravity));
    } else {
      rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(btVector3(0, 0, 0));
    }
    b.appliedGravity = r.useGravity;
  }
}

bool PhysicsWorld::Impl::ApplyAllRigidSettings() {
  bool anyDynamic = false;
  for (Body* b : rigids) {
    ApplyRigidSettings(*b);
    anyDynamic |= b->dynamic;
  }
  return anyDynamic;
}

void PhysicsWorld::Impl::HoldRigidBoxes() {
  for (Body* b : rigids) {
    const btTransform& now = b->co->getWorldTransform();
    const btTransform& then = b->co->getInterpolationWorldTransform();
    if (now.getOrigin() == then.getOrigin() && now.getBasis() == then.getBasis()) continue;
    b->co->setInterpolationWorldTransform(now);
    epoch++;
    UpdateAabb(*b);
  }
}

void PhysicsWorld::Impl::WriteBack() {
  // As FlushDirty: with many bodies each one's Bullet object, transform and children's
  // transforms are cache misses, so they are fetched a few bodies ahead.
  const size_t count = rigids.size();
  for (size_t i = 0; i < count; i++) {
    if (i + 6 < count) {
      __builtin_prefetch(rigids[i + 6]->co);
      __builtin_prefetch(&rigids[i + 6]->object->transform());
    }
    if (i + 3 < count) __builtin_prefetch(rigids[i + 3]->object->transform().children().data());
    if (i + 1 < count)
      for (const Transform* c : rigids[i + 1]->object->transform().children()) __builtin_prefetch(c);
    Body* b = rigids[i];
    if (!b->dynamic || !b->co->isActive()) continue;
    Transform& tr = b->object->transform();
    if (!b->startSet) {  // where it was before its first simulated step
      b->startPos = tr.position();
      b->startRot = tr.rotation();
      b->startSet = true;
    }
    if (b->co->getWorldTransform().getOrigin().y() < b->startPos.y - PhysicsWorld::kFallDepth) {
      // Fallen out of the world: back to its start, at rest.
      engine.log().Write("Rigidbody: " + ObjectPath(b->object) + " fell out of the world and is put back");
      btRigidBody* body = b->rigid();
      body->setWorldTransform(btTransform(ToBt(b->startRot), ToBt(b->startPos)));
      body->setInterpolationWorldTransform(body->getWorldTransform());
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->clearForces();
    }
    const btTransform& t = b->co->getWorldTransform();
    tr.SetPositionAndRotation(ToFc(t.getOrigin()), ToFc(t.getRotation()).normalized());
    b->writtenPos = tr.position();
    b->writtenRot = tr.rotation();
    b->written = true;
  }
}

}  // namespace fc
