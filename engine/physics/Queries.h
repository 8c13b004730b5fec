// What asks the world where things are: the broadphase walk for a box (kept for the next boxes
// inside it), sweeps of convex shapes, ray and sphere casts, capsule overlaps, and the filters
// and result records they share.
// Depends on engine/core and Bullet.
#pragma once
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <vector>

#include "engine/physics/Body.h"

namespace fc::physics {

// A convex shape as a sweep reads it: a sphere or an upright capsule is its radius and half height
// (0 for a sphere), as Bullet's own accessors give them.
struct SweptShape {
  enum class Form { Other, Sphere, UprightCapsule };
  const btConvexShape* shape = nullptr;
  Form form = Form::Other;
  btScalar radius = 0, halfHeight = 0;
  static SweptShape Of(const btConvexShape* shape);
};

// Bullet's box test (Intersect: on every axis the two ranges meet; a NaN never meets), with the
// three axes compared at once: Bullet's own headers take their SSE path on Apple builds only.
inline bool BoxesMeet(const btDbvtVolume& a, const btDbvtVolume& b) {
#if !defined(__SSE2__)
  // The same test an axis at a time, where there is no SSE (the web build).
  const btScalar *amin = a.Mins(), *amax = a.Maxs(), *bmin = b.Mins(), *bmax = b.Maxs();
  return amin[0] <= bmax[0] && bmin[0] <= amax[0] && amin[1] <= bmax[1] && bmin[1] <= amax[1] &&
         amin[2] <= bmax[2] && bmin[2] <= amax[2];
#else
  const __m128 meet = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(a.Mins()), _mm_loadu_ps(b.Maxs())),
                                 _mm_cmple_ps(_mm_loadu_ps(b.Mins()), _mm_loadu_ps(a.Maxs())));
  return (_mm_movemask_ps(meet) & 7) == 7;
#endif
}

inline bool InLayers(LayerMask mask, const Body& b) {
  const int layer = b.object->layer();
  return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u);
}

// What a query may meet: colliders on the mask's layers, triggers only when asked, never a
// rigid body without colliders, and nothing of the querying mover's own object.
struct QueryFilter {
  LayerMask mask = -1;
  bool hitTriggers = false;
  const Body* self = nullptr;
  bool Meets(const Body* b) const {
    if (!b || (b->trigger && !hitTriggers)) return false;
    if (self && (b == self || b->object == self->object)) return false;
    if (b->emptyRigid()) return false;
    return InLayers(mask, *b);
  }
};

inline int HitChild(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }
inline btVector3 HitNormal(const btCollisionObject* co, const btVector3& normal, bool normalInWorldSpace) {
  return normalInWorldSpace ? normal : co->getWorldTransform().getBasis() * normal;
}

// The closest hit of a ray that passes the filter: its body, world normal and compound child.
struct ClosestRay : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 normal;
  int child = -1;
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Meets(BodyOf(proxy)); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = HitNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
    child = HitChild(r.m_localShapeInfo);
    return r.m_hitFraction;
  }
};

// The closest hit of a sweep that passes the filter: its body, world normal, point and compound
// child. With a startRadius, a sphere swept from start ignores the colliders it starts inside of
// or overlapping (a touch within 1e-4 still counts).
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  float startRadius = 0;
  btVector3 start{0, 0, 0};
  const btCollisionObject* object = nullptr;
  btVector3 normal, point;
  int child = -1;
  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override;
};

class Queries {
 public:
  explicit Queries(PhysicsWorld::Impl& world) : w_(world) {}

  // The broadphase tree changed (a leaf moved, came or went): what was gathered is stale.
  void TreeChanged() { treeVersion_++; }

  // Bodies whose broadphase boxes touch the box (a scratch list, valid until the next call), in
  // the order of the tree walk.
  std::vector<Body*>& QueryAabb(const btVector3& mn, const btVector3& mx);
  struct Gathered {
    Body* body;
    btDbvtVolume volume;  // its leaf's box, as the tree walk tests it
  };
  // Walks the broadphase for the box grown by `grow` (by default wide enough for a walker's
  // probes: its feet to well below, its head cast to well above).
  const std::vector<Gathered>& Gather(const btDbvtVolume& box, const btVector3& grow = btVector3(1, 5, 1));
  // Sweeps a convex shape (without turning it) through the bodies whose boxes its path touches:
  // for short sweeps this is cheaper than Bullet's convexSweepTest, which traces the broadphase
  // along a ray and works out an angular motion we never have.
  void SweepShape(const SweptShape& shape, const btVector3& from, const btVector3& to,
                  btCollisionWorld::ConvexResultCallback& cb);
  void SweepShape(const btConvexShape* shape, const btVector3& from, const btVector3& to,
                  btCollisionWorld::ConvexResultCallback& cb) {
    SweepShape(SweptShape::Of(shape), from, to, cb);
  }
  // World AABB of everything, for clipping long casts.
  bool WorldBounds(btVector3& mn, btVector3& mx) const;
  // The collider a hit on this body and compound child stands for.
  static Collider* HitCollider(const Body& b, int childIndex);

  // PhysicsWorld's casts, on a flushed world.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask, bool hitTriggers);
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                  bool hitTriggers);
  bool CheckCapsule(Vec3 bottom, Vec3 top, float radius, LayerMask mask);

 private:
  // The exact answer of a sphere or upright capsule swept against a box, where it is sure to be
  // Bullet's too (a clear miss, or a hit on a face away from its edges); false to leave it to Bullet.
  bool SweepAgainstBoxFace(const SweptShape& shape, const btVector3& from, const btVector3& to, const Body& box,
                           btCollisionWorld::ConvexResultCallback& cb);
  bool ClipToWorld(Vec3 origin, Vec3 dir, float grow, float& maxDistance) const;

  PhysicsWorld::Impl& w_;
  std::vector<Body*> queryScratch_;
  // Box queries come in bursts around one spot (a walker's probes and its move): the broadphase
  // is walked once for a box around the first, and the next ones inside it filter that list.
  // Counts changes to the broadphase tree; the list holds while the count stays the same.
  uint64_t treeVersion_ = 1;
  std::vector<Gathered> gathered_;
  btDbvtVolume gatheredBox_;
  uint64_t gatheredVersion_ = 0;
  std::vector<const btDbvtNode*> gatherStack_;  // Gather's walk; kept, so that a frame allocates nothing
};

}  // namespace fc::physics
