// Inside the physics world: the Bullet objects behind colliders, movers and rigid bodies, and the
// list of moved transforms. Included by engine/physics, its tests, and parts built on Bullet that
// join the world (a vehicle is an action on `world`, on the btRigidBody of its Rigidbody).
//
// The world's implementation, one concept a file:
//   PhysicsWorld.cpp    the world: its step, moved transforms synced, colliders joining and leaving
//   Shapes.cpp          Bullet shapes built from the components' fields, distances between shapes
//   Triggers.cpp        trigger overlaps and their enter and leave messages
//   Queries.cpp         the broadphase walk, sweeps, ray and sphere casts
//   CharacterMover.cpp  the mover's collide-and-slide move (its plane solver: SlidePlanes.cpp)
//   Rigidbody.cpp       rigid bodies: compound shapes, settings, write-back after a step
// Depends on engine/core and Bullet.
#pragma once
#include <btBulletDynamicsCommon.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace fc::physics {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToFc(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat ToFc(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

struct Body;

enum class Kind : uint8_t { Box, Sphere, Capsule, Mover, Rigid };

// A trigger's current overlap with another collider (`other` is the Bullet body that holds it).
struct TriggerPair {
  Body* other;
  Collider* collider;
  bool announced;  // its enter was sent (so its end sends an exit)
};

struct TriggerEvent {
  Body* trigger;
  Collider* other;
  bool enter;
};

// A convex shape as a sweep reads it: a sphere or an upright capsule is its radius and half height
// (0 for a sphere), as Bullet's own accessors give them.
struct SweptShape {
  enum class Form { Other, Sphere, UprightCapsule };
  const btConvexShape* shape = nullptr;
  Form form = Form::Other;
  btScalar radius = 0, halfHeight = 0;
  static SweptShape Of(const btConvexShape* shape);
};

// The first body on a transform watches it for all of its bodies (`nextOnTransform` chains them in
// the order they came): it is queued in the world's dirty list when the transform moves.
struct alignas(64) Body final : TransformWatcher {
  // What each move, cast and sync of a walker reads comes first, in its first three cache lines,
  // so that a walker's queries need not read its Bullet object and shapes; the fields of ghosts,
  // triggers and rigid bodies follow.
  PhysicsWorld::Impl* world = nullptr;
  btCollisionObject* co = nullptr;        // its block's object (BodyBlock): a btRigidBody for Kind::Rigid
  btBroadphaseProxy* proxy = nullptr;     // co's broadphase handle while it is in the world (not a ghost)
  GameObject* object = nullptr;
  Collider* collider = nullptr;  // owner as a collider; nullptr for a rigid body
  std::unique_ptr<btCollisionShape> shape;
  Body* absorbedBy = nullptr;   // collider: the rigid body whose compound holds its shape
  Kind kind = Kind::Box;
  bool trigger = false, inWorld = false;
  // A collider that only triggers see (Collider::collides() off): it lives in the world's tree
  // of ghosts, not in Bullet's broadphase, so no contact, cast or mover ever meets it.
  bool ghost = false;
  bool synced = false;
  bool queued = false;  // as its transform's watcher, in the world's dirty list
  // Mover only.
  bool recover = true;
  // Its shape is an upright capsule, whose box Bullet gives as its place plus or minus
  // moverExtent (so the mover's box is worked out here, without reading the shape).
  bool moverExtentKnown = false;
  btVector3 builtDims{-1, -1, -1};  // what the Bullet shape was built from
  Vec3 offset;  // centre in world axes from the object's position
  Vec3 syncedPos;
  Quat syncedRot;
  uint64_t guardEpoch = 0;  // mover: the world's epoch when its last move checked for overlaps
  SweptShape sweep;         // mover: sweepShape's figures
  btVector3 moverExtent{0, 0, 0};
  Body* nextOnTransform = nullptr;

  std::unique_ptr<btConvexShape> sweepShape;  // mover: its capsule grown by the skin width
  Component* owner = nullptr;    // the Collider or the Rigidbody
  btDbvtNode* ghostLeaf = nullptr;
  btVector3 ghostMin{0, 0, 0};  // its box's lower corner when its leaf last moved
  btDbvtVolume ghostVolume;     // its leaf's box, kept here: the leaf is a cache miss away
  // A ghost far from every trigger is not moved with its object: its Bullet object and leaf stay
  // where they were (away from every trigger too) until a move or a trigger brings it near one.
  bool ghostBehind = false;
  std::vector<Body*> children;  // rigid body: compound child i
  bool dynamic = false;         // rigid body: simulated, not kinematic
  int pairs = 0;                // trigger pairs in which it is the other side
  std::vector<TriggerPair> overlaps;  // trigger: what it overlaps now
  // Rigid body only.
  Vec3 builtScale{-1, -1, -1};  // the scale its compound was built at
  Vec3 writtenPos;
  Quat writtenRot;
  bool written = false;
  bool appliedKinematic = false, appliedGravity = true;
  Vec3 startPos;  // its place before its first simulated step, where a fall out of the world ends
  Quat startRot;
  bool startSet = false;
  float appliedMass = -1;
  std::vector<btActionInterface*> actions;  // stepped with it; they leave the world with it

  // A mover's sizes, from what its shape was built from (see BuildShape).
  float moverRadius() const { return builtDims.x(); }
  float moverHalfHeight() const { return builtDims.y() + builtDims.x(); }
  float moverSkin() const { return builtDims.z(); }

  void TransformChanged(Transform&) override;
  btConvexShape* convex() const { return static_cast<btConvexShape*>(shape.get()); }
  btRigidBody* rigid() const { return static_cast<btRigidBody*>(co); }  // Kind::Rigid only
};

// A body and its Bullet object in one allocation, the object right after the body: the body of an
// object that the broadphase hands back is found from the object's address alone, without a
// read of the object (a walk of the tree meets many).
template <class Object>
struct BodyBlock {
  Body body;
  Object object;
  template <class... Args>
  explicit BodyBlock(Args&&... args) : object(std::forward<Args>(args)...) {}
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
inline constexpr std::size_t kObjectOffset = offsetof(BodyBlock<btCollisionObject>, object);
static_assert(offsetof(BodyBlock<btRigidBody>, object) == kObjectOffset, "one offset for every kind of object");
static_assert(offsetof(BodyBlock<btCollisionObject>, body) == 0 && offsetof(BodyBlock<btRigidBody>, body) == 0);
#pragma GCC diagnostic pop

// Every object in the world is a body's (its block's).
inline Body* BodyOf(const btCollisionObject* co) {
  return co ? reinterpret_cast<Body*>(reinterpret_cast<std::uintptr_t>(co) - kObjectOffset) : nullptr;
}

inline Body* BodyOf(const btBroadphaseProxy* p) {
  return p ? BodyOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// Frees a body with its block.
inline void DeleteBody(Body* b) {
  if (b->kind == Kind::Rigid) {
    delete reinterpret_cast<BodyBlock<btRigidBody>*>(b);
  } else {
    delete reinterpret_cast<BodyBlock<btCollisionObject>*>(b);
  }
}

// ---------------------------------------------------------------- shapes (Shapes.cpp)

// Signed distance between two convex shapes; negative is the penetration depth. normalOnB points
// from b towards a.
float ConvexDistance(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                     btVector3* normalOnB = nullptr);

// Distance from a point to a convex shape; negative when the point is inside.
float PointDistance(const btVector3& point, const btConvexShape* b, const btTransform& tb);

// Signed distance from a point to a body's shape (not a rigid body's compound), exact for boxes,
// spheres and capsules; negative inside.
float BodyPointDistance(const Body& b, const btVector3& p);

// ---------------------------------------------------------------- queries (Queries.cpp)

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
    if (b->kind == Kind::Rigid && b->children.empty()) return false;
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

// ---------------------------------------------------------------- the mover (CharacterMover.cpp)

// After each hit a mover steps back this far from the surface, so that the next sweep starts
// clear of it (Bullet reports any sweep that starts within 0.001 of a surface it approaches as a
// hit at once, which would stall sliding). Its sweep shape is grown by skin − kMoverBackoff.
constexpr float kMoverBackoff = 0.0015f;

// How far ahead a mover's tree leaf reaches along its motion, as a fraction of its box's half size.
constexpr float kMoverLeafPrediction = 0.5f;

// ---------------------------------------------------------------- the world (PhysicsWorld.cpp)

// Only dynamic rigid bodies make broadphase pairs: characters, static colliders and triggers cost
// nothing in the pair cache (triggers are tested by the world itself).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace fc::physics

namespace fc {

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  Engine& engine;
  // Bullet keeps ready pools for 4,096 contact manifolds and as many pair algorithms (4.4 MB, all
  // of it resident, in every world); past its pools it takes each from the heap. A walker has no
  // contact manifold at all, and a city's cars a few hundred.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Every body's Bullet object is in it; actions added to it (a vehicle) are stepped with the
  // rigid bodies, whenever any dynamic one exists.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  physics::PairFilter filter;
  btDbvt ghosts;  // the colliders only triggers see
  // Where the triggers are, with room to move: a ghost whose old leaf and new place both lie
  // outside it cannot meet a trigger, so it need not be moved (a city's wheels, mostly).
  btDbvtVolume triggerReach = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(-1, -1, -1));
  std::vector<physics::Body*> ghostsBehind;
  std::vector<physics::Body*> dirty;  // the watchers of moved transforms
  std::vector<physics::Body*> triggers;
  std::vector<physics::Body*> rigids;
  Vec3 appliedGravity{0, 0, 0};
  Stats stats;
  // Counts changes that could put something inside a resting mover (anything placed, shaped,
  // added or simulated, except movers moving themselves); a mover whose last overlap check saw
  // the same epoch skips the check.
  uint64_t epoch = 1;
  std::vector<physics::Body*> queryScratch;
  // Box queries come in bursts around one spot (a walker's probes and its move): the broadphase
  // is walked once for a box around the first, and the next ones inside it filter that list.
  // Counts changes to the broadphase tree; the list holds while the count stays the same.
  uint64_t treeVersion = 1;
  struct Gathered {
    physics::Body* body;
    btDbvtVolume volume;  // its leaf's box, as the tree walk tests it
  };
  std::vector<Gathered> gathered;
  btDbvtVolume gatheredBox;
  uint64_t gatheredVersion = 0;
  std::vector<physics::TriggerEvent> triggerEvents;
  std::vector<physics::TriggerPair> triggerNow, triggerMerged;
  btAlignedObjectArray<const btDbvtNode*> nodeStack;
  std::vector<const btDbvtNode*> gatherStack;  // Gather's walk; kept, so that a frame allocates nothing
  // What each mover's move read, by its place in the order of the moves of a pass over the
  // components, the fixed step's or the frame's (see NoteMove); the entries past this pass's moves
  // so far are the last such pass's. Addresses only: they may be stale when they are asked for.
  struct MoveAhead {
    uintptr_t body, proxy;
    uintptr_t nodes[3];  // its leaf and the two nodes above it
  };
  struct PassMoves {
    std::vector<MoveAhead> moves;
    size_t count = 0;  // in this pass so far
  };
  PassMoves fixedStepMoves, frameMoves;

  // ---- the world (PhysicsWorld.cpp)
  // Applies the rigid bodies' settings and simulates them (only while any is dynamic).
  void Step(float dt);
  // Moved transforms to Bullet; cheap when nothing moved.
  void Flush() {
    if (!dirty.empty()) FlushDirty();
  }
  void FlushDirty();
  // The bodies on the watcher's transform to Bullet.
  void SyncBodiesOf(physics::Body& watcher);
  // byItsOwnMove: a mover placing itself at the end of a move (its sweeps kept it clear).
  void Place(physics::Body& b, Vec3 pos, Quat rot, bool byItsOwnMove = false);
  // Called as a mover's move starts.
  void NoteMove(const physics::Body& mover);
  // Puts a mover's object where its move ended, the mover about to be placed there itself:
  // alone on its transform, it is not queued to be synced to a place it already has.
  void MoveOwnTransform(physics::Body& mover, Transform& t, Vec3 pos);
  void UpdateAabb(physics::Body& b);
  void MoveGhostLeaf(physics::Body& b);
  // A ghost that no trigger can meet at `at`; it is left behind (see Body::ghostBehind).
  bool LeaveGhostBehind(physics::Body& b, Vec3 at);
  void NoLongerBehind(physics::Body& b);
  // The triggers' boxes: a wider reach when they have left it, and the ghosts left behind that
  // are now inside it catch up with their objects.
  void UpdateTriggerReach();
  // Appends the ghosts whose leaves touch the box.
  void AddGhostsIn(const btVector3& mn, const btVector3& mx, std::vector<physics::Body*>& out);
  void AttachToTransform(physics::Body& b);
  void DetachFromTransform(physics::Body& b);
  void AddToWorld(physics::Body& b);
  void RemoveFromWorld(physics::Body& b);
  // Colliders and movers.
  void Join(Collider& c);
  void Leave(Collider& c, bool quiet);

  // ---- shapes (Shapes.cpp)
  // Builds or rebuilds the shape from the component's fields and the scale; true if it changed.
  bool BuildShape(physics::Body& b, Vec3 scale);
  // The shape and world transform of a body or of one compound child.
  static const btConvexShape* ChildShape(const physics::Body& b, int child, btTransform& t);

  // ---- triggers (Triggers.cpp)
  void UpdateTriggers();
  void EndPairsOf(physics::Body& b, bool quiet);  // b leaves: its overlaps end
  void EndPairsOfCollider(Collider& c, bool quiet);
  void RetargetPairs(physics::Body& from, physics::Body& to, Collider* only);
  void SendTriggerMessage(Collider& trigger, Collider& other, bool enter);

  // ---- queries (Queries.cpp)
  // Bodies whose broadphase boxes touch the box (a scratch list, valid until the next call), in
  // the order of the tree walk.
  std::vector<physics::Body*>& QueryAabb(const btVector3& mn, const btVector3& mx);
  // Walks the broadphase for the box grown by `grow` (by default wide enough for a walker's
  // probes: its feet to well below, its head cast to well above) into `gathered`.
  void Gather(const btDbvtVolume& box, const btVector3& grow = btVector3(1, 5, 1));
  // Sweeps a convex shape (without turning it) through the bodies whose boxes its path touches:
  // for short sweeps this is cheaper than Bullet's convexSweepTest, which traces the broadphase
  // along a ray and works out an angular motion we never have.
  void SweepShape(const physics::SweptShape& shape, const btVector3& from, const btVector3& to,
                  btCollisionWorld::ConvexResultCallback& cb);
  void SweepShape(const btConvexShape* shape, const btVector3& from, const btVector3& to,
                  btCollisionWorld::ConvexResultCallback& cb) {
    SweepShape(physics::SweptShape::Of(shape), from, to, cb);
  }
  // The exact answer of a sphere or upright capsule swept against a box, where it is sure to be
  // Bullet's too (a clear miss, or a hit on a face away from its edges); false to leave it to Bullet.
  bool SweepAgainstBoxFace(const physics::SweptShape& shape, const btVector3& from, const btVector3& to,
                           const physics::Body& box, btCollisionWorld::ConvexResultCallback& cb);
  // World AABB of everything, for clipping long casts.
  bool WorldBounds(btVector3& mn, btVector3& mx) const;
  // The collider a hit on this body and compound child stands for.
  static Collider* HitCollider(const physics::Body& b, int childIndex);

  // ---- rigid bodies (Rigidbody.cpp)
  void JoinRigid(Rigidbody& r);
  void LeaveRigid(Rigidbody& r, bool quiet);
  // A rigid body's transform (and scale) to Bullet, unless it is where its own write-back put it.
  void SyncRigid(physics::Body& rigid, Vec3 pos, Quat rot, Vec3 scale);
  void RebuildCompound(physics::Body& rigid);
  void ApplyRigidSettings(physics::Body& rigid);
  // Applies every rigid body's settings; true if any is dynamic.
  bool ApplyAllRigidSettings();
  // Not simulated: kinematic bodies' boxes must not keep reaching back to their last step.
  void HoldRigidBoxes();
  // Simulated bodies move their objects.
  void WriteBack();
  // The Bullet body of a rigid body in the world; nullptr while it is not in the world.
  static btRigidBody* BulletBody(const Rigidbody& r);
};

}  // namespace fc
