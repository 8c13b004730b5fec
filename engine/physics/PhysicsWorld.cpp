#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/PhysicsInternal.h"

namespace fc {

using namespace physics;

namespace physics {

float ConvexDistance(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                     btVector3* normalOnB) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(a, b, &simplex, &epa);
  btGjkPairDetector::ClosestPointInput in;
  in.m_transformA = ta;
  in.m_transformB = tb;
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  if (!out.m_hasResult) return std::numeric_limits<float>::max();
  if (normalOnB) *normalOnB = out.m_normalOnBInWorld;
  return float(out.m_distance);
}

float PointDistance(const btVector3& point, const btConvexShape* b, const btTransform& tb) {
  // GJK alone (no penetration solver): a point inside gives no result, and reads as inside.
  static const btSphereShape kPoint(0);
  btVoronoiSimplexSolver simplex;
  btGjkPairDetector gjk(&kPoint, b, &simplex, nullptr);
  btGjkPairDetector::ClosestPointInput in;
  in.m_transformA = btTransform(btQuaternion::getIdentity(), point);
  in.m_transformB = tb;
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  return out.m_hasResult ? std::max(float(out.m_distance), 0.0f) : -1.0f;
}

float BodyPointDistance(const Body& b, const btVector3& p) {
  const btTransform& t = b.co->getWorldTransform();
  switch (b.kind) {
    case Kind::Sphere:
      return float((p - t.getOrigin()).length()) - float(b.builtDims.x());
    case Kind::Capsule:
    case Kind::Mover: {
      btVector3 axis = t.getBasis().getColumn(1) * b.builtDims.y();
      btVector3 d = p - t.getOrigin();
      float len2 = float(axis.length2());
      float u = len2 > 0 ? std::clamp(float(d.dot(axis)) / len2, -1.0f, 1.0f) : 0.0f;
      return float((d - axis * u).length()) - float(b.builtDims.x());
    }
    case Kind::Box: {
      btVector3 local = t.invXform(p);
      btVector3 h = b.builtDims;
      btVector3 q(std::fabs(local.x()) - h.x(), std::fabs(local.y()) - h.y(), std::fabs(local.z()) - h.z());
      btVector3 outside(std::max(q.x(), btScalar(0)), std::max(q.y(), btScalar(0)), std::max(q.z(), btScalar(0)));
      return float(outside.length()) + std::min(float(std::max({q.x(), q.y(), q.z()})), 0.0f);
    }
    case Kind::Rigid:
      break;
  }
  return std::numeric_limits<float>::max();
}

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

void Node::TransformChanged(Transform&) {
  if (queued) return;
  queued = true;
  world->dirty.push_back(this);
}

}  // namespace physics

// ---------------------------------------------------------------- the world

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o), engine(o.engine()) {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setForceUpdateAllAabbs(false);
  world.setGravity(ToBt(owner.gravity));
  appliedGravity = owner.gravity;
}

PhysicsWorld::Impl::~Impl() {
  // Components that are still registered are being freed with the engine: let go of them quietly.
  for (Node* n : dirty) n->queued = false;
  dirty.clear();
  std::vector<Body*> all;
  for (int i = 0; i < world.getNumCollisionObjects(); i++)
    if (Body* b = BodyOf(world.getCollisionObjectArray()[i])) all.push_back(b);
  for (int i = world.getNumCollisionObjects() - 1; i >= 0; i--)
    world.removeCollisionObject(world.getCollisionObjectArray()[i]);
  for (Body* b : all) b->inWorld = false;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineModule(engine), impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsWorld::Stats& PhysicsWorld::stats() const { return impl_->stats; }

void PhysicsWorld::Impl::FlushDirty() {
  // Syncing never moves a transform, so the list does not grow while it is walked.
  for (size_t i = 0; i < dirty.size(); i++) {
    Node* n = dirty[i];
    n->queued = false;
    SyncNode(*n);
  }
  stats.syncedTransforms += static_cast<long long>(dirty.size());
  dirty.clear();
}

void PhysicsWorld::Impl::SyncNode(Node& n) {
  Transform& t = *n.transform;
  if (n.bodies.empty()) return;
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  Vec3 scale = t.lossyScale();
  for (Body* b : n.bodies) SyncBody(*b, pos, rot, scale);
}

void PhysicsWorld::Impl::SyncBody(Body& b, Vec3 pos, Quat rot, Vec3 scale) {
  if (b.kind == Kind::Rigid) {
    auto* rb = static_cast<btRigidBody*>(b.co.get());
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
    btTransform tr(ToBt(rot), ToBt(pos));
    rb->setWorldTransform(tr);
    if (b.dynamic) {
      rb->setInterpolationWorldTransform(tr);
      rb->activate(true);
    }
    b.written = false;
    epoch++;
    UpdateAabb(b);
    return;
  }
  bool shapeChanged = BuildShape(b, scale);
  if (b.absorbedBy) {
    if (shapeChanged) RebuildCompound(*b.absorbedBy);
    return;
  }
  Place(b, pos, rot);
}

bool PhysicsWorld::Impl::BuildShape(Body& b, Vec3 scale) {
  Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  btVector3 dims;
  switch (b.kind) {
    case Kind::Box: {
      auto* c = static_cast<BoxCollider*>(b.collider);
      Vec3 h = Scale(c->size, s) * 0.5f;
      dims = btVector3(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f));
      break;
    }
    case Kind::Sphere: {
      auto* c = static_cast<SphereCollider*>(b.collider);
      dims = btVector3(std::max(c->radius * std::max({s.x, s.y, s.z}), 1e-4f), 0, 0);
      break;
    }
    case Kind::Capsule: {
      auto* c = static_cast<CapsuleCollider*>(b.collider);
      float r = std::max(c->radius * std::max(s.x, s.z), 1e-4f);
      float h = c->height * s.y;
      dims = btVector3(r, std::max(h * 0.5f - r, 0.0f), 0);
      break;
    }
    case Kind::Mover: {
      auto* m = static_cast<CharacterMover*>(b.collider);
      float r = std::max(m->radius * std::max(s.x, s.z), 1e-3f);
      float h = m->height * s.y;
      dims = btVector3(r, std::max(h * 0.5f - r, 0.0f), std::max(m->skinWidth, 1e-3f));
      break;
    }
    case Kind::Rigid:
      return false;
  }
  b.offset = Scale(b.collider->center, scale);
  if (b.shape && dims == b.builtDims) return false;
  b.builtDims = dims;
  b.builtScale = scale;
  epoch++;
  switch (b.kind) {
    case Kind::Box: {
      auto box = std::make_unique<btBoxShape>(dims);
      box->setMargin(std::min<btScalar>(0.04f, dims[dims.minAxis()] * 0.5f));
      b.shape = std::move(box);
      break;
    }
    case Kind::Sphere:
      b.shape = std::make_unique<btSphereShape>(dims.x());
      break;
    case Kind::Capsule:
    case Kind::Mover:
      if (dims.y() > 0) {
        b.shape = std::make_unique<btCapsuleShape>(dims.x(), dims.y() * 2);
      } else {
        b.shape = std::make_unique<btSphereShape>(dims.x());
      }
      if (b.kind == Kind::Mover) {
        // Grown by the skin less the mover's back-off (see CharacterMover.cpp), so it rests
        // skinWidth (to 0.001) from what it touches.
        float grown = dims.x() + std::max(dims.z() - 0.0015f, dims.z() * 0.5f);
        if (dims.y() > 0) {
          b.sweepShape = std::make_unique<btCapsuleShape>(grown, dims.y() * 2);
        } else {
          b.sweepShape = std::make_unique<btSphereShape>(grown);
        }
        b.moverRadius = dims.x();
        b.moverHalfHeight = dims.y() + dims.x();
        b.moverSkin = dims.z();
        b.recover = true;
      }
      break;
    case Kind::Rigid:
      break;
  }
  if (b.co) {
    b.co->setCollisionShape(b.shape.get());
    if (b.inWorld) {
      world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b.co->getBroadphaseHandle(), &dispatcher);
      UpdateAabb(b);
    }
  }
  return true;
}

void PhysicsWorld::Impl::Place(Body& b, Vec3 pos, Quat rot, bool byItsOwnMove) {
  const Vec3 at = pos + rot * b.offset;
  const Quat r = b.kind == Kind::Mover ? Quat{} : rot;  // a mover is always upright
  if (b.synced && at == b.syncedPos && r == b.syncedRot) return;
  if (!byItsOwnMove) epoch++;
  b.synced = true;
  b.syncedPos = at;
  b.syncedRot = r;
  const btTransform t(ToBt(r), ToBt(at));
  b.co->setWorldTransform(t);
  // Bullet grows the box of a non-static object to hold its interpolation transform too: keep it
  // here, or every mover's box would reach back to where it started.
  b.co->setInterpolationWorldTransform(t);
  UpdateAabb(b);
}

void PhysicsWorld::Impl::UpdateAabb(Body& b) {
  if (!b.inWorld) return;
  world.updateSingleAabb(b.co.get());
  treeVersion++;
}

bool PhysicsWorld::Impl::WorldBounds(btVector3& mn, btVector3& mx) const {
  bool any = false;
  for (int i = 0; i < 2; i++) {
    const btDbvtNode* root = broadphase.m_sets[i].m_root;
    if (!root) continue;
    if (!any) {
      mn = root->volume.Mins();
      mx = root->volume.Maxs();
      any = true;
    } else {
      mn.setMin(root->volume.Mins());
      mx.setMax(root->volume.Maxs());
    }
  }
  return any;
}

// ---------------------------------------------------------------- nodes

void PhysicsWorld::Impl::AttachNode(Body& b) {
  Transform& t = b.object->transform();
  Node* n = static_cast<Node*>(t.watcher);
  if (!n) {
    n = new Node();
    n->world = this;
    n->transform = &t;
    t.watcher = n;
  }
  n->bodies.push_back(&b);
  b.node = n;
}

void PhysicsWorld::Impl::DetachNode(Body& b) {
  Node* n = b.node;
  if (!n) return;
  b.node = nullptr;
  n->bodies.erase(std::remove(n->bodies.begin(), n->bodies.end(), &b), n->bodies.end());
  if (!n->bodies.empty()) return;
  if (n->queued) dirty.erase(std::remove(dirty.begin(), dirty.end(), n), dirty.end());
  n->transform->watcher = nullptr;
  delete n;
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Impl::AddToWorld(Body& b) {
  if (b.inWorld) return;
  if (b.kind == Kind::Rigid) {
    world.addRigidBody(static_cast<btRigidBody*>(b.co.get()), -1, -1);
  } else {
    world.addCollisionObject(b.co.get(), -1, -1);
  }
  b.inWorld = true;
  epoch++;
  world.updateSingleAabb(b.co.get());
  treeVersion++;
}

void PhysicsWorld::Impl::RemoveFromWorld(Body& b) {
  if (!b.inWorld) return;
  if (b.kind == Kind::Rigid) {
    world.removeRigidBody(static_cast<btRigidBody*>(b.co.get()));
  } else {
    world.removeCollisionObject(b.co.get());
  }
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
  auto* b = new Body();
  b->world = this;
  b->kind = kind;
  b->owner = &c;
  b->collider = &c;
  b->object = &c.gameObject();
  c.body = b;
  b->trigger = kind != Kind::Mover && c.isTrigger;  // read once, when it joins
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
  AttachNode(*b);
  Rigidbody* rigid = b->trigger || kind == Kind::Mover ? nullptr : c.GetComponent<Rigidbody>();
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
  DetachNode(*b);
  c.body = nullptr;
  delete b;
}

// ---------------------------------------------------------------- triggers

// Both objects hear of it: the trigger's components get the other collider, the other's get the
// trigger. The component lists are copied first, since a handler may add or remove components.
void PhysicsWorld::Impl::SendTriggerMessage(Collider& trigger, Collider& other, bool enter) {
  auto tell = [&](GameObject& object, Collider& about) {
    std::vector<Component*> receivers;
    for (const auto& comp : object.components()) receivers.push_back(comp.get());
    for (Component* r : receivers) {
      if (enter) {
        engine.SendTriggerEnter(*r, about);
      } else {
        engine.SendTriggerExit(*r, about);
      }
    }
  };
  tell(trigger.gameObject(), other);
  tell(other.gameObject(), trigger);
}

void PhysicsWorld::Impl::EndPairsOf(Body& b, bool quiet) {
  if (b.trigger) {
    std::vector<TriggerPair> ended;
    ended.swap(b.overlaps);
    for (const TriggerPair& p : ended) p.other->pairs--;
    if (!quiet)
      for (const TriggerPair& p : ended)
        if (p.announced) SendTriggerMessage(*b.collider, *p.collider, false);
  }
  if (b.pairs <= 0) return;
  std::vector<std::pair<Body*, Collider*>> ended;
  for (Body* t : triggers) {
    auto& list = t->overlaps;
    for (size_t i = 0; i < list.size();) {
      if (list[i].other == &b) {
        if (list[i].announced) ended.push_back({t, list[i].collider});
        b.pairs--;
        list.erase(list.begin() + static_cast<long>(i));
      } else {
        i++;
      }
    }
  }
  if (!quiet)
    for (auto& [t, other] : ended) SendTriggerMessage(*t->collider, *other, false);
}

void PhysicsWorld::Impl::EndPairsOfCollider(Collider& c, bool quiet) {
  std::vector<std::pair<Body*, Collider*>> ended;
  for (Body* t : triggers) {
    auto& list = t->overlaps;
    for (size_t i = 0; i < list.size();) {
      if (list[i].collider == &c) {
        if (list[i].announced) ended.push_back({t, list[i].collider});
        list[i].other->pairs--;
        list.erase(list.begin() + static_cast<long>(i));
      } else {
        i++;
      }
    }
  }
  if (!quiet)
    for (auto& [t, other] : ended) SendTriggerMessage(*t->collider, *other, false);
}

void PhysicsWorld::Impl::RetargetPairs(Body& from, Body& to, Collider* only) {
  if (from.pairs <= 0) return;
  for (Body* t : triggers)
    for (TriggerPair& p : t->overlaps)
      if (p.other == &from && (!only || p.collider == only)) {
        p.other = &to;
        from.pairs--;
        to.pairs++;
      }
}

const btConvexShape* PhysicsWorld::Impl::ChildShape(const Body& b, int child, btTransform& t) {
  if (b.kind != Kind::Rigid) {
    t = b.co->getWorldTransform();
    return b.convex();
  }
  if (child < 0 || child >= static_cast<int>(b.children.size())) return nullptr;
  auto* compound = static_cast<btCompoundShape*>(b.shape.get());
  t = b.co->getWorldTransform() * compound->getChildTransform(child);
  return static_cast<const btConvexShape*>(compound->getChildShape(child));
}

Collider* PhysicsWorld::Impl::HitCollider(const Body& b, int childIndex) {
  if (b.kind != Kind::Rigid) return b.collider;
  if (b.children.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(b.children.size())) childIndex = 0;
  return b.children[static_cast<size_t>(childIndex)]->collider;
}

void PhysicsWorld::Impl::UpdateTriggers() {
  if (triggers.empty()) return;
  // Shapes that only touch (a zone standing on the floor) do not overlap.
  constexpr float kTouching = -1e-4f;
  std::vector<TriggerEvent>& events = triggerEvents;
  std::vector<TriggerPair>& now = triggerNow;
  std::vector<TriggerPair>& merged = triggerMerged;
  events.clear();
  for (Body* t : triggers) {
    now.clear();
    btVector3 mn, mx;
    t->co->getCollisionShape()->getAabb(t->co->getWorldTransform(), mn, mx);
    std::vector<Body*>& candidates = QueryAabb(mn, mx);
    const btTransform& tt = t->co->getWorldTransform();
    for (Body* o : candidates) {
      if (o == t || o->object == t->object) continue;
      if (o->trigger && o < t) continue;  // a pair of triggers is kept by the first one
      if (o->kind == Kind::Rigid) {
        Rigidbody* own = t->collider->attachedRigidbody();
        if (own && own == o->owner) continue;
        for (int i = 0; i < static_cast<int>(o->children.size()); i++) {
          btTransform ct;
          const btConvexShape* cs = ChildShape(*o, i, ct);
          if (ConvexDistance(t->convex(), tt, cs, ct) < kTouching) now.push_back({o, o->children[size_t(i)]->collider, false});
        }
      } else {
        Rigidbody* own = t->collider->attachedRigidbody();
        if (own && own == o->collider->attachedRigidbody()) continue;
        if (ConvexDistance(t->convex(), tt, o->convex(), o->co->getWorldTransform()) < kTouching)
          now.push_back({o, o->collider, false});
      }
    }
    auto byCollider = [](const TriggerPair& a, const TriggerPair& b) { return a.collider < b.collider; };
    std::sort(now.begin(), now.end(), byCollider);
    // Old list is sorted the same way: walk both.
    auto& old = t->overlaps;
    merged.clear();
    size_t i = 0, j = 0;
    while (i < old.size() || j < now.size()) {
      if (j == now.size() || (i < old.size() && old[i].collider < now[j].collider)) {
        if (old[i].announced) events.push_back({t, old[i].collider, false});
        old[i].other->pairs--;
        i++;
      } else if (i == old.size() || now[j].collider < old[i].collider) {
        now[j].other->pairs++;
        merged.push_back(now[j]);
        events.push_back({t, now[j].collider, true});
        j++;
      } else {
        TriggerPair p = old[i];
        if (p.other != now[j].other) {
          p.other->pairs--;
          now[j].other->pairs++;
          p.other = now[j].other;
        }
        merged.push_back(p);
        i++;
        j++;
      }
    }
    old.swap(merged);
  }
  // Handlers may disable or destroy colliders; a pair ended meanwhile sends no late enter.
  for (const TriggerEvent& e : events) {
    Body* t = e.trigger;
    if (e.enter) {
      if (std::find(triggers.begin(), triggers.end(), t) == triggers.end()) continue;
      auto it = std::find_if(t->overlaps.begin(), t->overlaps.end(),
                             [&](const TriggerPair& p) { return p.collider == e.other; });
      if (it == t->overlaps.end() || it->announced) continue;
      it->announced = true;
      SendTriggerMessage(*t->collider, *e.other, true);
    } else {
      if (std::find(triggers.begin(), triggers.end(), t) == triggers.end()) continue;
      SendTriggerMessage(*t->collider, *e.other, false);
    }
  }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::OnFixedStep(float dt) {
  Impl& w = *impl_;
  w.stats.steps++;
  w.Flush();
  w.Step(dt);
  w.Flush();
  w.UpdateTriggers();
}

void PhysicsWorld::OnEndOfFrame() { impl_->Flush(); }

// ---------------------------------------------------------------- casts

namespace physics {

bool ClosestSweep::needsCollision(btBroadphaseProxy* proxy) const {
  const Body* b = BodyOf(proxy);
  if (!filter.Meets(b)) return false;
  // A collider the sphere starts in is ignored before Bullet sweeps it (starting inside makes
  // Bullet run its costly penetration solver). Compound bodies are checked per child below.
  if (startRadius > 0 && b->kind != Kind::Rigid) {
    const btVector3 r(startRadius, startRadius, startRadius);
    if (TestAabbAgainstAabb2(start - r, start + r, proxy->m_aabbMin, proxy->m_aabbMax) &&
        BodyPointDistance(*b, start) < startRadius - 1e-4f)
      return false;
  }
  return true;
}

btScalar ClosestSweep::addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) {
  const int c = HitChild(r.m_localShapeInfo);
  if (startRadius > 0 && r.m_hitFraction <= 0) {
    // Starting inside or overlapping: that collider is not met; starting merely touching is.
    Body* b = BodyOf(r.m_hitCollisionObject);
    btTransform t;
    const btConvexShape* s = b ? PhysicsWorld::Impl::ChildShape(*b, c, t) : nullptr;
    if (s && PointDistance(start, s, t) < startRadius - 1e-4f) return m_closestHitFraction;
  }
  m_closestHitFraction = r.m_hitFraction;
  object = r.m_hitCollisionObject;
  normal = HitNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
  point = r.m_hitPointLocal;
  child = c;
  return r.m_hitFraction;
}

}  // namespace physics

namespace {

// Clips [0, maxDistance] along the ray to the world's bounds grown by `grow`; false if it misses them.
bool ClipToWorld(const PhysicsWorld::Impl& w, Vec3 origin, Vec3 dir, float grow, float& maxDistance) {
  btVector3 mn, mx;
  if (!w.WorldBounds(mn, mx)) return false;
  float t0 = 0, t1 = maxDistance;
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
  for (int a = 0; a < 3; a++) {
    float lo = float(mn[a]) - grow - 0.01f, hi = float(mx[a]) + grow + 0.01f;
    if (std::fabs(d[a]) < 1e-12f) {
      if (o[a] < lo || o[a] > hi) return false;
      continue;
    }
    float ta = (lo - o[a]) / d[a], tb = (hi - o[a]) / d[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  maxDistance = t1;
  return true;
}

}  // namespace

// The hit record of what a cast met; false when it met nothing that is one of our colliders.
static bool FillHit(RaycastHit& hit, const btCollisionObject* object, int child, float distance, Vec3 point,
                    btVector3 normal) {
  if (!object) return false;
  Body* b = BodyOf(object);
  Collider* c = b ? PhysicsWorld::Impl::HitCollider(*b, child) : nullptr;
  if (!c) return false;
  hit.collider = c;
  hit.object = &c->gameObject();
  hit.distance = distance;
  hit.point = point;
  hit.normal = ToFc(normal.safeNormalize());
  return true;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) const {
  hit = RaycastHit{};
  Impl& w = *impl_;
  w.Flush();
  Vec3 dir = direction.normalized();
  if (dir.sqrLength() == 0 || !(maxDistance > 0)) return false;
  float length = maxDistance;
  if (!ClipToWorld(w, origin, dir, 0, length) || length <= 0) return false;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  ClosestRay cb;
  cb.filter = {mask, queriesHitTriggers};
  w.stats.rays++;
  if (length <= 16) {  // short: test the bodies in the box of the ray
    btVector3 mn = from, mx = from;
    mn.setMin(to);
    mx.setMax(to);
    const btTransform f(btQuaternion::getIdentity(), from), t(btQuaternion::getIdentity(), to);
    for (Body* b : w.QueryAabb(mn, mx)) {
      btCollisionObject* co = b->co.get();
      if (!cb.needsCollision(co->getBroadphaseHandle())) continue;
      // A ray from well inside a shape meets nothing of it: no need for Bullet to find that out.
      if (b->kind != Kind::Rigid && BodyPointDistance(*b, from) < -1e-3f) continue;
      btCollisionWorld::rayTestSingle(f, t, co, co->getCollisionShape(), co->getWorldTransform(), cb);
    }
  } else {
    w.world.rayTest(from, to, cb);
  }
  const float distance = float(cb.m_closestHitFraction) * length;
  return FillHit(hit, cb.m_collisionObject, cb.child, distance, origin + dir * distance, cb.normal);
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                              LayerMask mask) const {
  hit = RaycastHit{};
  Impl& w = *impl_;
  w.Flush();
  Vec3 dir = direction.normalized();
  if (dir.sqrLength() == 0 || !(maxDistance > 0) || !(radius > 0)) return false;
  float length = maxDistance;
  if (!ClipToWorld(w, origin, dir, radius, length)) return false;
  btSphereShape sphere(radius);
  ClosestSweep cb;
  cb.filter = {mask, queriesHitTriggers};
  cb.startRadius = radius;
  cb.start = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * length);
  w.stats.sweeps++;
  if (length <= 16 * std::max(radius, 0.25f)) {
    w.SweepShape(&sphere, cb.start, to, cb);  // short: the box of its path
  } else {
    const btTransform f(btQuaternion::getIdentity(), cb.start), t(btQuaternion::getIdentity(), to);
    w.world.convexSweepTest(&sphere, f, t, cb);  // long: Bullet traces the broadphase
  }
  return FillHit(hit, cb.object, cb.child, float(cb.m_closestHitFraction) * length, ToFc(cb.point), cb.normal);
}

}  // namespace fc
