/*
 * Ties the raycast vehicle to the physics world: it attaches Bullet actions to a car's body and
 * answers the wheel rays. The rays work in two stages that share `near_`: Gather fills it with the
 * bodies around the car, then castRay tests just those bodies. Boxes go through a slab test of
 * their own, other shapes through Bullet's single-object ray test. Both lower the same `best`
 * fraction, so the nearest hit wins whatever the order of the bodies.
 */
#include "engine/physics/BodyActions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/PhysicsInternal.h"

namespace fc {

using namespace physics;

btRigidBody* BulletBody(const Rigidbody& r) { return RigidBodies::BulletBody(r); }

// While the rigid body has no record in the world the action is dropped, not kept for later, so
// the caller has to add it once the body has joined.
void AddBodyAction(Rigidbody& r, btActionInterface& action) {
  if (auto* b = static_cast<Body*>(r.body)) b->world->rigids.AddAction(*b, action);
}

void RemoveBodyAction(Rigidbody& r, btActionInterface& action) {
  if (auto* b = static_cast<Body*>(r.body)) b->world->rigids.RemoveAction(*b, action);
}

bool HasBodyAction(const Rigidbody& r, const btActionInterface& action) {
  const auto* b = static_cast<const Body*>(r.body);
  return b && RigidBodies::HasAction(*b, action);
}

namespace {

// The ray from `from` along `motion` (fractions 0..1) against a box of half extents h placed at
// t: the fraction where it enters, if below `best`. A ray that starts inside meets nothing, as
// with Bullet.
bool RayEntersBox(const btTransform& t, const btVector3& h, const btVector3& from, const btVector3& motion,
                  float& best, btVector3& normal) {
  const btVector3 o = t.invXform(from);
  // A motion is a direction, so it is only rotated; the transpose of a rotation is its inverse.
  // Fractions along the ray stay the same in box space.
  const btVector3 d = t.getBasis().transpose() * motion;
  // `leave` starts at `best`, so a box beyond the nearest hit so far fails the enter > leave test
  // early.
  float enter = -std::numeric_limits<float>::infinity(), leave = best;
  int axis = -1;
  float side = 0;
  for (int a = 0; a < 3; a++) {
    const float oa = float(o[a]), da = float(d[a]), ha = float(h[a]);
    // Parallel to this pair of faces: the ray misses if it lies outside them, otherwise they set
    // no limit. This also avoids dividing by zero.
    if (std::fabs(da) < 1e-12f) {
      if (oa < -ha || oa > ha) return false;
      continue;
    }
    // With o = -3, d = 4 and h = 1, near is 0.5 and far is 1: the ray enters halfway, through the
    // negative face, hence s = -1.
    float near = (-ha - oa) / da, far = (ha - oa) / da, s = -1;
    if (near > far) {
      std::swap(near, far);
      s = 1;
    }
    if (near > enter) {
      enter = near;
      axis = a;
      side = s;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  if (axis < 0 || enter < 0 || enter >= best) return false;
  best = enter;
  normal = t.getBasis().getColumn(axis) * side;
  return true;
}


// One shape (of the collider `shapeOf`) of a Bullet object: a collider's own, or a child of a
// rigid body's compound.
bool RayAgainstShape(btCollisionObject* object, const Body& shapeOf, const btConvexShape* shape, const btTransform& t,
                     const btVector3& from, const btVector3& to, float& best, btVector3& normal) {
  if (shapeOf.kind == Kind::Box) return RayEntersBox(t, shapeOf.builtDims, from, to - from, best, normal);
  ClosestRay cb;  // its filter: the caller has chosen the body
  // Bullet then drops hits farther than the best one from earlier shapes.
  cb.m_closestHitFraction = best;
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), object, shape, t, cb);
  if (!cb.hasHit() || !(cb.m_closestHitFraction < best)) return false;
  best = float(cb.m_closestHitFraction);
  normal = cb.normal;
  return true;
}

}  // namespace

WheelRaycaster::WheelRaycaster(Rigidbody& car) : car_(car) {}

void WheelRaycaster::Gather(const btVector3& mn, const btVector3& mx) {
  // Cleared before the early return, so a car outside the world keeps no stale pointers and its
  // rays meet nothing.
  near_.clear();
  auto* self = static_cast<Body*>(car_.body);
  if (!self) return;
  const QueryFilter meets{kDefaultRaycastLayers, false, self};
  for (const Queries::Gathered& g : self->world->queries.Gather(btDbvtVolume::FromMM(mn, mx), btVector3(0, 0, 0))) {
    Body* b = g.body;
    if (!meets.Meets(b) || b->kind == Kind::Mover) continue;
    if (b->kind != Kind::Rigid && b->collider->attachedRigidbody() == &car_) continue;
    near_.push_back(b);
  }
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  btVector3 mn = from, mx = from;
  mn.setMin(to);
  mx.setMax(to);
  float best = 1;
  btVector3 normal(0, 1, 0);
  const Body* hit = nullptr;
  for (Body* b : near_) {
    const btBroadphaseProxy* p = b->proxy;
    // The gathered box spans all the wheels, so each single ray still needs its own bounds check.
    if (!p || !TestAabbAgainstAabb2(mn, mx, p->m_aabbMin, p->m_aabbMax)) continue;
    if (b->kind != Kind::Rigid) {
      if (RayAgainstShape(b->co.get(), *b, b->convex(), b->co->getWorldTransform(), from, to, best, normal)) hit = b;
      continue;
    }
    const std::vector<Body*>& children = b->rigid->children;
    for (int i = 0; i < static_cast<int>(children.size()); i++) {
      btTransform t;
      const btConvexShape* s = ChildShape(*b, i, t);
      if (s && RayAgainstShape(b->co.get(), *children[size_t(i)], s, t, from, to, best, normal)) hit = b;
    }
  }
  if (!hit) return nullptr;
  // From y = 1 to y = -1 with best = 0.25, the hit point is at y = 0.5.
  result.m_hitPointInWorld = from.lerp(to, best);
  result.m_hitNormalInWorld = normal.safeNormalize();
  result.m_distFraction = best;
  return hit->co.get();
}

}  // namespace fc
