#include "engine/physics/Queries.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"

namespace fc::physics {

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
    const btConvexShape* s = b ? ChildShape(*b, c, t) : nullptr;
    if (s && PointDistance(start, s, t) < startRadius - 1e-4f) return m_closestHitFraction;
  }
  m_closestHitFraction = r.m_hitFraction;
  object = r.m_hitCollisionObject;
  normal = HitNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
  point = r.m_hitPointLocal;
  child = c;
  return r.m_hitFraction;
}

// ---------------------------------------------------------------- the broadphase

std::vector<Body*>& Queries::QueryAabb(const btVector3& mn, const btVector3& mx) {
  const btDbvtVolume volume = btDbvtVolume::FromMM(mn, mx);
  if (gatheredVersion_ != treeVersion_ || !gatheredBox_.Contain(volume)) Gather(volume);
  // The walk of a larger box meets the same leaves in the same order: filtering its list gives
  // what a walk of this box would.
  queryScratch_.clear();
  for (const Gathered& g : gathered_)
    if (BoxesMeet(g.volume, volume)) queryScratch_.push_back(g.body);
  return queryScratch_;
}

const std::vector<Queries::Gathered>& Queries::Gather(const btDbvtVolume& box, const btVector3& grow) {
  gathered_.clear();
  gatheredBox_ = btDbvtVolume::FromMM(box.Mins() - grow, box.Maxs() + grow);
  gatheredVersion_ = treeVersion_;
  // Bullet's own walk (collideTV) in its order, the second child first, but each child tested
  // before it is stacked and the leaves taken here: the same leaves in the same order, without a
  // call for each leaf.
  for (int i = 0; i < 2; i++) {
    const btDbvtNode* root = w_.broadphase.m_sets[i].m_root;
    if (!root || !BoxesMeet(root->volume, gatheredBox_)) continue;
    size_t top = 0;
    gatherStack_.resize(std::max<size_t>(gatherStack_.size(), 64));
    gatherStack_[top++] = root;
    while (top > 0) {
      const btDbvtNode* n = gatherStack_[--top];
      if (n->isleaf()) {
        if (Body* b = BodyOf(static_cast<const btBroadphaseProxy*>(n->data))) gathered_.push_back({b, n->volume});
        continue;
      }
      if (top + 2 > gatherStack_.size()) gatherStack_.resize(gatherStack_.size() * 2);
      for (const btDbvtNode* child : n->childs)
        if (BoxesMeet(child->volume, gatheredBox_)) gatherStack_[top++] = child;
    }
  }
  return gathered_;
}

bool Queries::WorldBounds(btVector3& mn, btVector3& mx) const {
  bool any = false;
  for (int i = 0; i < 2; i++) {
    const btDbvtNode* root = w_.broadphase.m_sets[i].m_root;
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

// ---------------------------------------------------------------- sweeps

SweptShape SweptShape::Of(const btConvexShape* shape) {
  SweptShape s;
  s.shape = shape;
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    s.form = Form::Sphere;
    s.radius = static_cast<const btSphereShape*>(shape)->getRadius();
  } else if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
             static_cast<const btCapsuleShape*>(shape)->getUpAxis() == 1) {
    auto* capsule = static_cast<const btCapsuleShape*>(shape);
    s.form = Form::UprightCapsule;
    s.radius = capsule->getRadius();
    s.halfHeight = capsule->getHalfHeight();
  }
  return s;
}

void Queries::SweepShape(const SweptShape& shape, const btVector3& from, const btVector3& to,
                         btCollisionWorld::ConvexResultCallback& cb) {
  const btTransform f(btMatrix3x3::getIdentity(), from), t(btMatrix3x3::getIdentity(), to);
  btVector3 mn, mx;
  if (shape.form != SweptShape::Form::Other) {
    // A sphere or an upright capsule not turned: the same box, to the bit, as Bullet's getAabb
    // gives it, without a call for each end of every sweep.
    const btScalar r = shape.radius;
    const btVector3 extent(r, r + shape.halfHeight, r);
    mn = from - extent;
    mx = from + extent;
    mn.setMin(to - extent);
    mx.setMax(to + extent);
  } else {
    btVector3 mn2, mx2;
    shape.shape->getAabb(f, mn, mx);
    shape.shape->getAabb(t, mn2, mx2);
    mn.setMin(mn2);
    mx.setMax(mx2);
  }
  for (Body* o : QueryAabb(mn, mx)) {
    if (!cb.needsCollision(o->proxy)) continue;
    if (o->kind == Kind::Box && SweepAgainstBoxFace(shape, from, to, *o, cb)) continue;
    btCollisionObject* co = o->co.get();
    btCollisionWorld::objectQuerySingle(shape.shape, f, t, co, co->getCollisionShape(), co->getWorldTransform(), cb, 0);
  }
}

bool Queries::SweepAgainstBoxFace(const SweptShape& shape, const btVector3& from, const btVector3& to, const Body& box,
                                  btCollisionWorld::ConvexResultCallback& cb) {
  // A sphere or an upright capsule: a segment (both ends the same for a sphere) and a radius.
  if (shape.form == SweptShape::Form::Other) return false;
  btVector3 ends[2] = {from, from};
  const float radius = float(shape.radius);
  if (shape.form == SweptShape::Form::UprightCapsule) {
    const btVector3 half(0, shape.halfHeight, 0);
    ends[0] = from - half;
    ends[1] = from + half;
  }
  // Bullet's sweep stops within kReach of a surface, and its distances may be off by a little
  // (kSlack): the figures below keep clear of the cases where its answer could differ from the
  // exact one (edges, grazes, starts within reach).
  constexpr float kReach = 0.001f, kSlack = 2e-4f;
  const btTransform& tb = box.co->getWorldTransform();
  const btVector3 local[2] = {tb.invXform(ends[0]), tb.invXform(ends[1])};
  const btVector3 motion = tb.getBasis().transpose() * (to - from);
  const btVector3 h = box.builtDims;
  const float flat = float(box.shape->getMargin());  // the box's edges are rounded by its margin
  // A face whose plane the shape stays beyond by more than the reach all along: Bullet meets nothing.
  for (int axis = 0; axis < 3; axis++)
    for (float side : {-1.0f, 1.0f}) {
      float gap = std::min(side * float(local[0][axis]), side * float(local[1][axis])) - float(h[axis]) - radius;
      if (gap > kReach + kSlack && gap + side * float(motion[axis]) > kReach + kSlack) return true;
    }
  // A face met in its flat part by one end that starts over that flat part too: the plane kept
  // the shape off the box until then, and Bullet, seeing that face nearest from the start, steps
  // straight to the contact.
  for (int axis = 0; axis < 3; axis++)
    for (float side : {-1.0f, 1.0f}) {
      // Head-on enough: along a glancing path Bullet's small distance errors move its hit far.
      const float approach = -side * float(motion[axis]);
      if (approach <= 1e-6f || approach < 0.5f * float(motion.length())) continue;
      const float d0 = side * float(local[0][axis]), d1 = side * float(local[1][axis]);
      if (!(ends[0] == ends[1]) && std::fabs(d0 - d1) < 0.01f) return false;  // a capsule side on: no single point
      const btVector3& end = d0 <= d1 ? local[0] : local[1];
      const float gap = std::min(d0, d1) - float(h[axis]) - radius;
      if (gap <= kReach + kSlack) continue;
      const float fraction = gap / approach;
      if (fraction >= 1 - 1e-4f) continue;
      btVector3 at = end + motion * fraction;
      for (int j = 0; j < 3; j++) {
        const float inner = float(h[j]) - flat - 1e-4f;
        if (j != axis && (std::fabs(float(end[j])) > inner || std::fabs(float(at[j])) > inner)) return false;
      }
      if (fraction >= cb.m_closestHitFraction) return true;
      at[axis] = side * h[axis];
      btVector3 normal = tb.getBasis().getColumn(axis) * side;
      btVector3 point = tb(at);
      btCollisionWorld::LocalConvexResult r(box.co.get(), nullptr, normal, point, fraction);
      cb.addSingleResult(r, true);
      return true;
    }
  return false;
}

// ---------------------------------------------------------------- ray and sphere casts

Collider* Queries::HitCollider(const Body& b, int childIndex) {
  if (b.kind != Kind::Rigid) return b.collider;
  const std::vector<Body*>& children = b.rigid->children;
  if (children.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) childIndex = 0;
  return children[static_cast<size_t>(childIndex)]->collider;
}

// Clips [0, maxDistance] along the ray to the world's bounds grown by `grow`; false if it misses them.
bool Queries::ClipToWorld(Vec3 origin, Vec3 dir, float grow, float& maxDistance) const {
  btVector3 mn, mx;
  if (!WorldBounds(mn, mx)) return false;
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

namespace {

// The hit record of what a cast met; false when it met nothing that is one of our colliders.
bool FillHit(RaycastHit& hit, const btCollisionObject* object, int child, float distance, Vec3 point,
             btVector3 normal) {
  if (!object) return false;
  Body* b = BodyOf(object);
  Collider* c = b ? Queries::HitCollider(*b, child) : nullptr;
  if (!c) return false;
  hit.collider = c;
  hit.object = &c->gameObject();
  hit.distance = distance;
  hit.point = point;
  hit.normal = ToFc(normal.safeNormalize());
  return true;
}

}  // namespace

bool Queries::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      bool hitTriggers) {
  hit = RaycastHit{};
  Vec3 dir = direction.normalized();
  if (dir.sqrLength() == 0 || !(maxDistance > 0)) return false;
  float length = maxDistance;
  if (!ClipToWorld(origin, dir, 0, length) || length <= 0) return false;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  ClosestRay cb;
  cb.filter = {mask, hitTriggers};
  w_.stats.rays++;
  if (length <= 16) {  // short: test the bodies in the box of the ray
    btVector3 mn = from, mx = from;
    mn.setMin(to);
    mx.setMax(to);
    const btTransform f(btMatrix3x3::getIdentity(), from), t(btMatrix3x3::getIdentity(), to);
    for (Body* b : QueryAabb(mn, mx)) {
      if (!cb.needsCollision(b->proxy)) continue;
      // A ray from well inside a shape meets nothing of it: no need for Bullet to find that out.
      if (b->kind != Kind::Rigid && BodyPointDistance(*b, from) < -1e-3f) continue;
      btCollisionObject* co = b->co.get();
      btCollisionWorld::rayTestSingle(f, t, co, co->getCollisionShape(), co->getWorldTransform(), cb);
    }
  } else {
    w_.world.rayTest(from, to, cb);
  }
  const float distance = float(cb.m_closestHitFraction) * length;
  return FillHit(hit, cb.m_collisionObject, cb.child, distance, origin + dir * distance, cb.normal);
}

bool Queries::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                         bool hitTriggers) {
  hit = RaycastHit{};
  Vec3 dir = direction.normalized();
  if (dir.sqrLength() == 0 || !(maxDistance > 0) || !(radius > 0)) return false;
  float length = maxDistance;
  if (!ClipToWorld(origin, dir, radius, length)) return false;
  btSphereShape sphere(radius);
  ClosestSweep cb;
  cb.filter = {mask, hitTriggers};
  cb.startRadius = radius;
  cb.start = ToBt(origin);
  const btVector3 to = ToBt(origin + dir * length);
  w_.stats.sweeps++;
  if (length <= 16 * std::max(radius, 0.25f)) {
    SweepShape(&sphere, cb.start, to, cb);  // short: the box of its path
  } else {
    const btTransform f(btMatrix3x3::getIdentity(), cb.start), t(btMatrix3x3::getIdentity(), to);
    w_.world.convexSweepTest(&sphere, f, t, cb);  // long: Bullet traces the broadphase
  }
  return FillHit(hit, cb.object, cb.child, float(cb.m_closestHitFraction) * length, ToFc(cb.point), cb.normal);
}

// ---------------------------------------------------------------- overlaps

bool Queries::CheckCapsule(Vec3 bottom, Vec3 top, float radius, LayerMask mask) {
  if (!(radius > 0)) return false;
  const float half = std::max(top.y - bottom.y, 0.0f) * 0.5f;
  const btCapsuleShape capsule(radius, half * 2);
  const btTransform at(btMatrix3x3::getIdentity(), ToBt((bottom + top) * 0.5f));
  btVector3 mn, mx;
  capsule.getAabb(at, mn, mx);
  const QueryFilter meets{mask, false, nullptr};
  w_.stats.overlapTests++;
  for (Body* b : QueryAabb(mn, mx)) {
    if (!meets.Meets(b)) continue;
    const int n = b->kind == Kind::Rigid ? static_cast<int>(b->rigid->children.size()) : 1;
    for (int i = 0; i < n; i++) {
      btTransform t;
      const btConvexShape* s = ChildShape(*b, i, t);
      if (s && ConvexDistance(&capsule, at, s, t) < -1e-4f) return true;
    }
  }
  return false;
}

}  // namespace fc::physics
