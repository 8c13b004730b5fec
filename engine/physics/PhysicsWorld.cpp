#include <algorithm>

#include "engine/physics/PhysicsInternal.h"

namespace fc {

using namespace physics;

namespace physics {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  Body* a = BodyOf(p0);
  Body* b = BodyOf(p1);
  if (!a || !b) return false;
  if (!a->dynamic && !b->dynamic) return false;
  if (a->trigger || b->trigger) return false;
  if (a->kind == Kind::Rigid && a->children.empty()) return false;
  if (b->kind == Kind::Rigid && b->children.empty()) return false;
  // A rigid body never collides with the colliders of its own object or children.
  Rigidbody* ra = a->kind == Kind::Rigid ? static_cast<Rigidbody*>(a->owner) : a->collider->attachedRigidbody();
  Rigidbody* rb = b->kind == Kind::Rigid ? static_cast<Rigidbody*>(b->owner) : b->collider->attachedRigidbody();
  return !(ra && ra == rb);
}

void Body::TransformChanged(Transform&) {
  if (queued) return;
  queued = true;
  world->dirty.push_back(this);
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
  for (Body* b : dirty) b->queued = false;
  dirty.clear();
  std::vector<Body*> all;
  for (int i = 0; i < world.getNumCollisionObjects(); i++)
    if (Body* b = BodyOf(world.getCollisionObjectArray()[i])) all.push_back(b);
  for (int i = world.getNumCollisionObjects() - 1; i >= 0; i--)
    world.removeCollisionObject(world.getCollisionObjectArray()[i]);
  for (Body* b : all) {
    b->inWorld = false;
    b->proxy = nullptr;
  }
  struct Out : btDbvt::ICollide {
    void Process(const btDbvtNode* leaf) override { static_cast<Body*>(leaf->data)->inWorld = false; }
  } out;
  if (ghosts.m_root) ghosts.enumLeaves(ghosts.m_root, out);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineModule(engine), impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsWorld::Stats& PhysicsWorld::stats() const { return impl_->stats; }

// ---------------------------------------------------------------- the step

void PhysicsWorld::OnFixedStep(float dt) {
  Impl& w = *impl_;
  w.fixedStepMoves.count = 0;
  w.stats.steps++;
  w.Flush();
  w.Step(dt);
  w.Flush();
  w.UpdateTriggers();
}

void PhysicsWorld::OnEndOfFrame() {
  impl_->Flush();
  impl_->frameMoves.count = 0;
}

void PhysicsWorld::Impl::Step(float dt) {
  const bool anyDynamic = ApplyAllRigidSettings();
  if (!(appliedGravity == owner.gravity)) {
    world.setGravity(ToBt(owner.gravity));
    appliedGravity = owner.gravity;
  }
  if (!anyDynamic || dt <= 0) {
    HoldRigidBoxes();
    return;
  }
  stats.simulatedSteps++;
  epoch++;
  treeVersion++;  // Bullet moves the bodies' boxes before the actions' queries
  world.stepSimulation(dt, 0);
  treeVersion++;
  WriteBack();
}

// ---------------------------------------------------------------- moved transforms

void PhysicsWorld::Impl::FlushDirty() {
  // Syncing never moves a transform, so the list does not grow while it is walked. With many
  // moving objects (a thousand cars' wheels) each body, collider and transform is a cache miss:
  // they are fetched a few bodies ahead, each level once the one before it has arrived.
  const size_t count = dirty.size();
  for (size_t i = 0; i < count; i++) {
    if (i + 8 < count) __builtin_prefetch(dirty[i + 8]);
    if (i + 4 < count) {
      const Body* ahead = dirty[i + 4];
      __builtin_prefetch(ahead->owner);
      __builtin_prefetch(ahead->co);
      __builtin_prefetch(&ahead->object->transform());
    }
    if (i + 2 < count) __builtin_prefetch(dirty[i + 2]->object->transform().parent());
    Body* watcher = dirty[i];
    watcher->queued = false;
    SyncBodiesOf(*watcher);
  }
  stats.syncedTransforms += static_cast<long long>(dirty.size());
  dirty.clear();
}

void PhysicsWorld::Impl::SyncBodiesOf(Body& watcher) {
  Transform& t = watcher.object->transform();
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  Vec3 scale = t.lossyScale();
  for (Body* b = &watcher; b; b = b->nextOnTransform) {
    if (b->kind == Kind::Rigid) {
      SyncRigid(*b, pos, rot, scale);
      continue;
    }
    bool shapeChanged = BuildShape(*b, scale);
    if (b->absorbedBy) {
      if (shapeChanged) RebuildCompound(*b->absorbedBy);
      continue;
    }
    Place(*b, pos, rot);
  }
}

void PhysicsWorld::Impl::Place(Body& b, Vec3 pos, Quat rot, bool byItsOwnMove) {
  const Vec3 at = pos + rot * b.offset;
  const Quat r = b.kind == Kind::Mover ? Quat{} : rot;  // a mover is always upright
  if (b.synced && at == b.syncedPos && r == b.syncedRot) return;
  if (LeaveGhostBehind(b, at)) return;
  if (!byItsOwnMove) epoch++;
  b.synced = true;
  b.syncedPos = at;
  b.syncedRot = r;
  // A mover's basis is the identity: built as such, not worked out from a quaternion each move.
  const btTransform t = b.kind == Kind::Mover ? btTransform(btMatrix3x3::getIdentity(), ToBt(at)) : btTransform(ToBt(r), ToBt(at));
  b.co->setWorldTransform(t);
  // Bullet may grow the box of a non-static object to hold its interpolation transform too: it is
  // kept here. A mover whose box is worked out here (UpdateAabb, from its world transform alone)
  // leaves it be, a line of each walker's Bullet object less to write in every move; AddToWorld,
  // which has Bullet work out that box, sets it first.
  if (!b.moverExtentKnown) b.co->setInterpolationWorldTransform(t);
  UpdateAabb(b);
}

void PhysicsWorld::Impl::MoveOwnTransform(Body& mover, Transform& t, Vec3 pos) {
  // Queued, the mover would be synced at the next flush (the next walker's move, or the frame's
  // end) only to be found where it is: a walk through its body, object and shape for nothing,
  // for every walker in every frame.
  const bool alone = t.watcher == &mover && !mover.nextOnTransform && !mover.queued;
  if (alone) t.watcher = nullptr;  // its children are still told
  t.SetPosition(pos);
  if (alone) t.watcher = &mover;
}

// A walker's probes and move read its body, its Bullet object, its broadphase handle and the
// tree's nodes about its leaf. In a large city none of these is still in the cache from the last
// step, and the frame's dispatch cannot ask for them ahead (they are no component's). The movers
// move in the same order pass after pass (in the fixed step's or in the frame's), so each move
// asks for what the mover that came two places after it in the last such pass read: mere
// addresses, harmless to ask for if that mover has gone since.
void PhysicsWorld::Impl::NoteMove(const Body& mover) {
  constexpr size_t kAhead = 2, kLine = 64;
  PassMoves& pass = engine.time().inFixedStep ? fixedStepMoves : frameMoves;
  std::vector<MoveAhead>& moves = pass.moves;
  const size_t at = pass.count++;
  if (at + kAhead < moves.size()) {
    const MoveAhead& a = moves[at + kAhead];
    auto ask = [](uintptr_t address) { __builtin_prefetch(reinterpret_cast<const void*>(address)); };
    for (uintptr_t line = a.body; line < a.body + 3 * kLine; line += kLine) ask(line);  // what Body puts first
    // Its Bullet object's transform, and its last line, where each write of the transform counts.
    const uintptr_t object = a.body + kObjectOffset;
    ask(object);
    ask(object + kLine);
    ask(object + sizeof(btCollisionObject) - 1);
    if (a.proxy) {
      ask(a.proxy);
      ask(a.proxy + sizeof(btDbvtProxy) - 1);
      for (uintptr_t n : a.nodes)
        if (n) ask(n);
    }
  }
  MoveAhead m{reinterpret_cast<uintptr_t>(&mover), reinterpret_cast<uintptr_t>(mover.proxy), {0, 0, 0}};
  if (mover.proxy) {
    const btDbvtNode* n = static_cast<const btDbvtProxy*>(mover.proxy)->leaf;
    for (size_t i = 0; i < std::size(m.nodes) && n; i++, n = n->parent) m.nodes[i] = reinterpret_cast<uintptr_t>(n);
  }
  if (at < moves.size()) {
    moves[at] = m;
  } else {
    moves.push_back(m);
  }
}

void PhysicsWorld::Impl::UpdateAabb(Body& b) {
  if (!b.inWorld) return;
  if (b.ghost) {
    MoveGhostLeaf(b);
    return;
  }
  auto* proxy = static_cast<btDbvtProxy*>(b.proxy);
  const btDbvtNode* leaf = proxy ? proxy->leaf : nullptr;
  const btDbvtVolume before = leaf ? leaf->volume : btDbvtVolume();
  // A mover's leaf is fattened ahead along the way it moves, so that a walk moves the leaf in
  // Bullet's tree every few steps, not on each.
  const btScalar prediction = broadphase.getVelocityPrediction();
  if (b.kind == Kind::Mover) broadphase.setVelocityPrediction(kMoverLeafPrediction);
  if (b.moverExtentKnown && proxy) {
    // What Bullet's updateSingleAabb does for an object that is not a rigid body, without reading
    // the object's flags and shape: its shape's box grown by the contact threshold (a mover test
    // holds this to Bullet's own box).
    const btVector3& at = b.co->getWorldTransform().getOrigin();
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 mn = at - b.moverExtent, mx = at + b.moverExtent;
    mn -= threshold;
    mx += threshold;
    // A box too large for a moving object is left as it was, as Bullet leaves it.
    if ((mx - mn).length2() < btScalar(1e12)) broadphase.setAabb(proxy, mn, mx, &dispatcher);
  } else {
    world.updateSingleAabb(b.co);
  }
  broadphase.setVelocityPrediction(prediction);
  // Still inside its fattened leaf: Bullet left the tree as it was.
  if (leaf && proxy->leaf == leaf && !NotEqual(leaf->volume, before)) return;
  treeVersion++;
}

void PhysicsWorld::Impl::MoveGhostLeaf(Body& b) {
  // Fattened along the way it moves, so that a steady motion moves the leaf only every few steps.
  constexpr btScalar kMargin = 0.25f;
  btVector3 mn, mx;
  b.co->getCollisionShape()->getAabb(b.co->getWorldTransform(), mn, mx);
  const btVector3 motion = mn - b.ghostMin;
  btDbvtVolume volume = btDbvtVolume::FromMM(mn, mx);
  ghosts.update(b.ghostLeaf, volume, motion, kMargin);
  b.ghostMin = mn;
  b.ghostVolume = b.ghostLeaf->volume;
}

bool PhysicsWorld::Impl::LeaveGhostBehind(Body& b, Vec3 at) {
  if (!b.ghost || b.trigger || !b.inWorld) return false;
  // A box round the shape however it is turned (a box's half sizes added up hold its corners).
  const btScalar reach = b.builtDims.x() + b.builtDims.y() + b.builtDims.z() + 0.01f;
  const btVector3 centre = ToBt(at);
  const btDbvtVolume box = btDbvtVolume::FromCE(centre, btVector3(reach, reach, reach));
  if (Intersect(box, triggerReach) || Intersect(b.ghostVolume, triggerReach)) {
    NoLongerBehind(b);
    return false;
  }
  if (!b.ghostBehind) {
    b.ghostBehind = true;
    ghostsBehind.push_back(&b);
  }
  return true;
}

void PhysicsWorld::Impl::NoLongerBehind(Body& b) {
  if (!b.ghostBehind) return;
  b.ghostBehind = false;
  ghostsBehind.erase(std::remove(ghostsBehind.begin(), ghostsBehind.end(), &b), ghostsBehind.end());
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
        std::replace(dirty.begin(), dirty.end(), &b, next);
      } else {
        dirty.erase(std::remove(dirty.begin(), dirty.end(), &b), dirty.end());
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
    btVector3 mn, mx;
    b.co->getCollisionShape()->getAabb(b.co->getWorldTransform(), mn, mx);
    b.ghostLeaf = ghosts.insert(btDbvtVolume::FromMM(mn, mx), &b);
    b.ghostMin = mn;
    b.ghostVolume = b.ghostLeaf->volume;
    b.inWorld = true;
    return;
  }
  if (b.kind == Kind::Rigid) {
    world.addRigidBody(b.rigid(), -1, -1);
  } else {
    world.addCollisionObject(b.co, -1, -1);
    if (b.moverExtentKnown) b.co->setInterpolationWorldTransform(b.co->getWorldTransform());  // see Place
  }
  b.proxy = b.co->getBroadphaseHandle();
  b.inWorld = true;
  epoch++;
  world.updateSingleAabb(b.co);
  treeVersion++;
}

void PhysicsWorld::Impl::RemoveFromWorld(Body& b) {
  if (!b.inWorld) return;
  if (b.ghost) {
    NoLongerBehind(b);
    ghosts.remove(b.ghostLeaf);
    b.ghostLeaf = nullptr;
    b.inWorld = false;
    return;
  }
  if (b.kind == Kind::Rigid) {
    world.removeRigidBody(b.rigid());
  } else {
    world.removeCollisionObject(b.co);
  }
  b.proxy = nullptr;
  b.inWorld = false;
  treeVersion++;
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
  auto* block = new BodyBlock<btCollisionObject>();
  Body* b = &block->body;
  b->world = this;
  b->kind = kind;
  b->owner = &c;
  b->collider = &c;
  b->object = &c.gameObject();
  c.body = b;
  b->trigger = kind != Kind::Mover && c.isTrigger;  // read once, when it joins
  b->ghost = kind != Kind::Mover && !c.collides();
  Transform& t = b->object->transform();
  BuildShape(*b, t.lossyScale());
  b->co = &block->object;
  b->co->setCollisionShape(b->shape.get());
  int flags = kind == Kind::Mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (b->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b->co->setCollisionFlags(flags);
  // Never simulated: the world skips it in its per-step passes.
  b->co->forceActivationState(DISABLE_SIMULATION);
  AttachToTransform(*b);
  Rigidbody* rigid = b->trigger || b->ghost || kind == Kind::Mover ? nullptr : c.GetComponent<Rigidbody>();
  if (rigid && rigid->body) {
    Body& rb = *static_cast<Body*>(rigid->body);
    b->absorbedBy = &rb;
    rb.children.push_back(b);
    RebuildCompound(rb);
  } else {
    b->synced = false;
    Place(*b, t.position(), t.rotation());
    AddToWorld(*b);
    if (b->trigger) triggers.push_back(b);
  }
}

void PhysicsWorld::Impl::Leave(Collider& c, bool quiet) {
  Body* b = static_cast<Body*>(c.body);
  if (!b) return;
  if (b->absorbedBy) {
    Body& rb = *b->absorbedBy;
    EndPairsOfCollider(c, quiet);
    rb.children.erase(std::remove(rb.children.begin(), rb.children.end(), b), rb.children.end());
    b->absorbedBy = nullptr;
    RebuildCompound(rb);
  } else {
    EndPairsOf(*b, quiet);
    RemoveFromWorld(*b);
  }
  if (b->trigger) triggers.erase(std::remove(triggers.begin(), triggers.end(), b), triggers.end());
  DetachFromTransform(*b);
  c.body = nullptr;
  DeleteBody(b);
}

}  // namespace fc
