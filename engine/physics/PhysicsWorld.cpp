#include <algorithm>

#include "engine/physics/PhysicsInternal.h"

namespace fc {

using namespace physics;

namespace physics {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  Body* a = BodyOf(p0);
  Body* b = BodyOf(p1);
  if (!a || !b) return false;
  if (!a->dynamic() && !b->dynamic()) return false;
  if (a->trigger || b->trigger) return false;
  if (a->emptyRigid() || b->emptyRigid()) return false;
  // A rigid body never collides with the colliders of its own object or children.
  Rigidbody* ra = a->kind == Kind::Rigid ? static_cast<Rigidbody*>(a->owner) : a->collider->attachedRigidbody();
  Rigidbody* rb = b->kind == Kind::Rigid ? static_cast<Rigidbody*>(b->owner) : b->collider->attachedRigidbody();
  return !(ra && ra == rb);
}

Body::Body() = default;
Body::~Body() = default;

bool Body::dynamic() const { return rigid && rigid->dynamic; }
bool Body::emptyRigid() const { return rigid && rigid->children.empty(); }

void Body::TransformChanged(Transform&) {
  if (queued) return;
  queued = true;
  world->Queue(*this);
}

}  // namespace physics

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o), engine(o.engine()) {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setForceUpdateAllAabbs(false);
  // Pairs matter only to the step's narrow phase, which Bullet runs after finding them anew from
  // the moved boxes; finding them on every move instead walks the tree for each walker's move.
  broadphase.m_deferedcollide = true;
  world.setGravity(ToBt(owner.gravity));
  appliedGravity = owner.gravity;
}

PhysicsWorld::Impl::~Impl() {
  // Components that are still registered are being freed with the engine: let go of them quietly.
  for (Body* b : dirty_) b->queued = false;
  dirty_.clear();
  std::vector<Body*> all;
  for (int i = 0; i < world.getNumCollisionObjects(); i++)
    if (Body* b = BodyOf(world.getCollisionObjectArray()[i])) all.push_back(b);
  for (int i = world.getNumCollisionObjects() - 1; i >= 0; i--)
    world.removeCollisionObject(world.getCollisionObjectArray()[i]);
  for (Body* b : all) {
    b->inWorld = false;
    b->proxy = nullptr;
  }
  triggers.ForgetGhosts();
}

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineModule(engine), impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsWorld::Stats& PhysicsWorld::stats() const { return impl_->stats; }

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) const {
  impl_->Flush();
  return impl_->queries.Raycast(origin, direction, hit, maxDistance, mask, queriesHitTriggers);
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                              LayerMask mask) const {
  impl_->Flush();
  return impl_->queries.SphereCast(origin, radius, direction, hit, maxDistance, mask, queriesHitTriggers);
}

bool PhysicsWorld::CheckCapsule(Vec3 bottom, Vec3 top, float radius, LayerMask mask) const {
  impl_->Flush();
  return impl_->queries.CheckCapsule(bottom, top, radius, mask);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::OnFixedStep(float dt) {
  Impl& w = *impl_;
  w.stats.steps++;
  w.Flush();
  w.Step(dt);
  w.Flush();
  w.triggers.Update();
}

void PhysicsWorld::OnEndOfFrame() {
  impl_->Flush();
}

void PhysicsWorld::Impl::Step(float dt) {
  const bool anyDynamic = rigids.ApplyAllSettings();
  if (!(appliedGravity == owner.gravity)) {
    world.setGravity(ToBt(owner.gravity));
    appliedGravity = owner.gravity;
  }
  if (!anyDynamic || dt <= 0) {
    rigids.HoldBoxes();
    return;
  }
  stats.simulatedSteps++;
  movers.Disturb();
  queries.TreeChanged();  // Bullet moves the bodies' boxes before the actions' queries
  world.stepSimulation(dt, 0);
  queries.TreeChanged();
  rigids.WriteBack();
}

// ---------------------------------------------------------------- moved transforms

void PhysicsWorld::Impl::FlushDirty() {
  // Syncing never moves a transform, so the list does not grow while it is walked.
  for (Body* watcher : dirty_) {
    watcher->queued = false;
    SyncBodiesOf(*watcher);
  }
  stats.syncedTransforms += static_cast<long long>(dirty_.size());
  dirty_.clear();
}

void PhysicsWorld::Impl::SyncBodiesOf(Body& watcher) {
  Transform& t = watcher.object->transform();
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  Vec3 scale = t.lossyScale();
  for (Body* b = &watcher; b; b = b->nextOnTransform) {
    triggers.Moved(*b);  // a new parent may change which rigid body it belongs to
    if (b->kind == Kind::Rigid) {
      rigids.Sync(*b, pos, rot, scale);
      continue;
    }
    bool shapeChanged = BuildShape(*b, scale);
    if (b->absorbedBy) {
      if (shapeChanged) rigids.RebuildCompound(*b->absorbedBy);
      continue;
    }
    Place(*b, pos, rot);
  }
}

void PhysicsWorld::Impl::Place(Body& b, Vec3 pos, Quat rot, bool byItsOwnMove) {
  const Vec3 at = pos + rot * b.offset;
  const Quat r = b.kind == Kind::Mover ? Quat{} : rot;  // a mover is always upright
  if (b.synced && at == b.syncedPos && r == b.syncedRot) return;
  if (b.ghost && triggers.LeaveGhostBehind(b, at)) return;
  if (!byItsOwnMove) movers.Disturb();
  b.synced = true;
  b.syncedPos = at;
  b.syncedRot = r;
  // A mover's basis is the identity: built as such, not worked out from a quaternion each move.
  const btTransform t = b.kind == Kind::Mover ? btTransform(btMatrix3x3::getIdentity(), ToBt(at)) : btTransform(ToBt(r), ToBt(at));
  b.co->setWorldTransform(t);
  // Bullet may grow the box of a non-static object to hold its interpolation transform too.
  b.co->setInterpolationWorldTransform(t);
  UpdateAabb(b);
}

void PhysicsWorld::Impl::UpdateAabb(Body& b) {
  if (!b.inWorld) return;
  if (b.ghost) {
    triggers.MoveGhost(b);
    return;
  }
  auto* proxy = static_cast<btDbvtProxy*>(b.proxy);
  const btDbvtNode* leaf = proxy ? proxy->leaf : nullptr;
  const btDbvtVolume before = leaf ? leaf->volume : btDbvtVolume();
  // A mover's leaf is fattened ahead along the way it moves, so that a walk moves the leaf in
  // Bullet's tree every few steps, not on each.
  const btScalar prediction = broadphase.getVelocityPrediction();
  if (b.kind == Kind::Mover) broadphase.setVelocityPrediction(kMoverLeafPrediction);
  world.updateSingleAabb(b.co.get());
  broadphase.setVelocityPrediction(prediction);
  triggers.Moved(b);
  // Still inside its fattened leaf: Bullet left the tree as it was.
  if (leaf && proxy->leaf == leaf && !NotEqual(leaf->volume, before)) return;
  queries.TreeChanged();
}

void PhysicsWorld::Impl::AttachToTransform(Body& b) {
  Transform& t = b.object->transform();
  auto* watcher = static_cast<Body*>(t.watcher);
  if (!watcher) {
    t.watcher = &b;
    return;
  }
  Body* last = watcher;
  while (last->nextOnTransform) last = last->nextOnTransform;
  last->nextOnTransform = &b;
}

void PhysicsWorld::Impl::DetachFromTransform(Body& b) {
  Transform& t = b.object->transform();
  auto* watcher = static_cast<Body*>(t.watcher);
  if (watcher == &b) {
    // The next body watches the transform for the rest, in b's place in the dirty list.
    Body* next = b.nextOnTransform;
    b.nextOnTransform = nullptr;
    t.watcher = next;
    if (b.queued) {
      b.queued = false;
      if (next) {
        next->queued = true;
        std::replace(dirty_.begin(), dirty_.end(), &b, next);
      } else {
        dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &b), dirty_.end());
      }
    }
    return;
  }
  for (Body* before = watcher; before; before = before->nextOnTransform)
    if (before->nextOnTransform == &b) {
      before->nextOnTransform = b.nextOnTransform;
      b.nextOnTransform = nullptr;
      return;
    }
}

// ---------------------------------------------------------------- joining and leaving

void PhysicsWorld::Impl::AddToWorld(Body& b) {
  if (b.inWorld) return;
  if (b.ghost) {
    triggers.AddGhost(b);
    b.inWorld = true;
    return;
  }
  if (b.kind == Kind::Rigid) {
    world.addRigidBody(b.bulletRigid(), -1, -1);
  } else {
    world.addCollisionObject(b.co.get(), -1, -1);
  }
  b.proxy = b.co->getBroadphaseHandle();
  b.inWorld = true;
  triggers.Moved(b);
  movers.Disturb();
  world.updateSingleAabb(b.co.get());
  queries.TreeChanged();
}

void PhysicsWorld::Impl::RemoveFromWorld(Body& b) {
  if (!b.inWorld) return;
  if (b.ghost) {
    triggers.RemoveGhost(b);
    b.inWorld = false;
    return;
  }
  if (b.kind == Kind::Rigid) {
    world.removeRigidBody(b.bulletRigid());
  } else {
    world.removeCollisionObject(b.co.get());
  }
  b.proxy = nullptr;
  b.inWorld = false;
  queries.TreeChanged();
}

void PhysicsWorld::Impl::Join(Collider& c) {
  if (c.body) return;
  Kind kind;
  if (dynamic_cast<CharacterMover*>(&c)) {
    kind = Kind::Mover;
  } else if (dynamic_cast<BoxCollider*>(&c)) {
    kind = Kind::Box;
  } else if (dynamic_cast<SphereCollider*>(&c)) {
    kind = Kind::Sphere;
  } else if (dynamic_cast<CapsuleCollider*>(&c)) {
    kind = Kind::Capsule;
  } else {
    return;  // a bare Collider has no shape
  }
  Flush();
  Body* b = new Body();
  b->world = this;
  b->kind = kind;
  b->owner = &c;
  b->collider = &c;
  b->object = &c.gameObject();
  c.body = b;
  if (kind == Kind::Mover) {
    movers.Join(*b);
  } else {
    triggers.Join(*b, c.isTrigger, !c.collides());
  }
  Transform& t = b->object->transform();
  BuildShape(*b, t.lossyScale());
  b->co = std::make_unique<btCollisionObject>();
  b->co->setUserPointer(b);
  b->co->setCollisionShape(b->shape.get());
  int flags = kind == Kind::Mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (b->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b->co->setCollisionFlags(flags);
  // Never simulated: the world skips it in its per-step passes.
  b->co->forceActivationState(DISABLE_SIMULATION);
  AttachToTransform(*b);
  Rigidbody* rigid = b->trigger || b->ghost || kind == Kind::Mover ? nullptr : c.GetComponent<Rigidbody>();
  if (rigid && rigid->body) {
    rigids.Absorb(*static_cast<Body*>(rigid->body), *b);
  } else {
    b->synced = false;
    Place(*b, t.position(), t.rotation());
    AddToWorld(*b);
  }
}

void PhysicsWorld::Impl::Leave(Collider& c, bool quiet) {
  Body* b = static_cast<Body*>(c.body);
  if (!b) return;
  if (b->absorbedBy) {
    triggers.EndPairsOfCollider(c, quiet);
    rigids.Release(*b);
  } else {
    triggers.EndPairsOf(*b, quiet);
    RemoveFromWorld(*b);
  }
  triggers.Leave(*b);
  DetachFromTransform(*b);
  c.body = nullptr;
  delete b;
}

}  // namespace fc
