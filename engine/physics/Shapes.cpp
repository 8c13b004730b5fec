/*
 * Turns collider fields and object scale into Bullet shapes, and measures distances to those
 * shapes. BuildShape reduces each collider to three figures in `builtDims`, whose meaning depends
 * on the kind, and makes a new shape only when they change. BodyPointDistance works from the same
 * figures without running GJK, while ConvexDistance and PointDistance run it on any convex shape.
 * ChildShape gives callers one way to reach a plain body's shape or a compound's child.
 */
#include "engine/physics/Shapes.h"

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
  // No result reads as infinitely far apart, and normalOnB is then left unwritten.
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
  in.m_transformA = btTransform(btMatrix3x3::getIdentity(), point);
  in.m_transformB = tb;
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  // -1 is a marker for inside, not a depth; a distance that was found is held at 0 or more so that
  // it cannot be taken for the marker.
  return out.m_hasResult ? std::max(float(out.m_distance), 0.0f) : -1.0f;
}

namespace {

// From a point to a capsule of the radius round the segment centre ± axis.
float CapsulePointDistance(const btVector3& axis, const btVector3& centre, btScalar radius, const btVector3& p) {
  btVector3 d = p - centre;
  float len2 = float(axis.length2());
  // The nearest point on the segment is centre + axis * u. With axis (0,1,0), radius 0.5 and a
  // point 3 above the centre, u stops at 1 and the distance is 2 - 0.5 = 1.5. A zero axis gives u
  // = 0, a plain sphere.
  float u = len2 > 0 ? std::clamp(float(d.dot(axis)) / len2, -1.0f, 1.0f) : 0.0f;
  return float((d - axis * u).length()) - float(radius);
}

}  // namespace

float BodyPointDistance(const Body& b, const btVector3& p) {
  // A mover's Bullet transform is the identity basis at its synced place (see Place): the same
  // figures, without reading its Bullet object.
  if (b.kind == Kind::Mover)
    return CapsulePointDistance(btVector3(0, 1, 0) * b.builtDims.y(), ToBt(b.syncedPos), b.builtDims.x(), p);
  const btTransform& t = b.co->getWorldTransform();
  switch (b.kind) {
    case Kind::Sphere:
      return float((p - t.getOrigin()).length()) - float(b.builtDims.x());
    case Kind::Capsule:
      return CapsulePointDistance(t.getBasis().getColumn(1) * b.builtDims.y(), t.getOrigin(), b.builtDims.x(), p);
    case Kind::Box: {
      btVector3 local = t.invXform(p);
      btVector3 h = b.builtDims;
      // Per axis, how far the point lies beyond the face. With half sizes of 1, (3, 0.5, 0) gives
      // q = (2, -0.5, -1) and a distance of 2; (0.5, 0, 0) gives (-0.5, -1, -1) and -0.5, the
      // depth under the nearest face.
      btVector3 q(std::fabs(local.x()) - h.x(), std::fabs(local.y()) - h.y(), std::fabs(local.z()) - h.z());
      btVector3 outside(std::max(q.x(), btScalar(0)), std::max(q.y(), btScalar(0)), std::max(q.z(), btScalar(0)));
      return float(outside.length()) + std::min(float(std::max({q.x(), q.y(), q.z()})), 0.0f);
    }
    case Kind::Mover:
    case Kind::Rigid:
      break;
  }
  return std::numeric_limits<float>::max();
}

}  // namespace physics

// Returns true only when a new shape was made. The offset is refreshed either way, so false does
// not mean that nothing changed.
bool PhysicsWorld::Impl::BuildShape(Body& b, Vec3 scale) {
  // Sizes use the scale without its sign, but the offset below keeps it: at x scale -2, a size of
  // 1 gives a half size of 1, and a centre at 0.5 moves to -1.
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
      // Radius, then half the length between the cap centres: height 2 and radius 0.5 give 0.5. A
      // height under twice the radius gives 0, which is built as a sphere.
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
  movers.Disturb();
  switch (b.kind) {
    case Kind::Box: {
      auto box = std::make_unique<btBoxShape>(dims);
      // Bullet shrinks a box's core by its margin, so the margin must stay below the smallest half
      // size: 0.01 gets 0.005.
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
        // Bullet's capsule height is the distance between the cap centres, without the caps.
        b.shape = std::make_unique<btCapsuleShape>(dims.x(), dims.y() * 2);
      } else {
        b.shape = std::make_unique<btSphereShape>(dims.x());
      }
      if (b.kind == Kind::Mover) movers.ShapeBuilt(b);
      break;
    case Kind::Rigid:
      break;
  }
  if (b.co) {
    b.co->setCollisionShape(b.shape.get());
    // Contact data cached for the old shape is dropped. A ghost is not in the broadphase, so it
    // has no pairs to drop.
    if (b.inWorld) {
      if (!b.ghost)
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b.co->getBroadphaseHandle(), &dispatcher);
      UpdateAabb(b);
    }
  }
  return true;
}

namespace physics {

// `child` is ignored unless the body is rigid. An index out of range returns nullptr and leaves t
// unwritten.
const btConvexShape* ChildShape(const Body& b, int child, btTransform& t) {
  if (b.kind != Kind::Rigid) {
    t = b.co->getWorldTransform();
    return b.convex();
  }
  if (child < 0 || child >= static_cast<int>(b.rigid->children.size())) return nullptr;
  auto* compound = static_cast<btCompoundShape*>(b.shape.get());
  t = b.co->getWorldTransform() * compound->getChildTransform(child);
  return static_cast<const btConvexShape*>(compound->getChildShape(child));
}

}  // namespace physics

}  // namespace fc
