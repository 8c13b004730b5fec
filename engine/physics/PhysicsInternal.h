// Inside the physics world: the Bullet world and the parts that own each kind of body. Included
// by engine/physics, its tests, and parts built on Bullet that join the world (the raycast
// vehicle is an action on `world`, through BodyActions.h).
//
// One part a file, each with its own state; the world itself keeps only what every body shares:
//   PhysicsWorld.cpp    the world: its step, moved transforms synced, bodies joining and leaving
//   Body.h              the common body; each kind's state is its part's
//   Shapes.cpp          Bullet shapes built from the components' fields, distances between shapes
//   Queries.cpp         the broadphase walk, sweeps, ray and sphere casts         (Queries)
//   Movers.cpp          character movers' state, place and box                     (Movers)
//   CharacterMover.cpp  the mover's collide-and-slide move (its plane solver: SlidePlanes.cpp)
//   TriggerVolumes.cpp  trigger overlaps, their messages, colliders only triggers see (TriggerVolumes)
//   RigidBodies.cpp     rigid bodies: compound shapes, settings, write-back after a step (RigidBodies)
// Depends on engine/core and Bullet.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/Body.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Movers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Queries.h"
#include "engine/physics/RigidBodies.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/TriggerVolumes.h"

namespace fc::physics {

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
  Vec3 appliedGravity{0, 0, 0};
  Stats stats;

  // The parts, each owning one kind of body or one service.
  physics::Queries queries{*this};
  physics::Movers movers;
  physics::TriggerVolumes triggers{*this};
  physics::RigidBodies rigids{*this};

  // Applies the rigid bodies' settings and simulates them (only while any is dynamic).
  void Step(float dt);
  // Moved transforms to Bullet; cheap when nothing moved.
  void Flush() {
    if (!dirty_.empty()) FlushDirty();
  }
  void Queue(physics::Body& watcher) { dirty_.push_back(&watcher); }
  // byItsOwnMove: a mover placing itself at the end of a move (its sweeps kept it clear).
  void Place(physics::Body& b, Vec3 pos, Quat rot, bool byItsOwnMove = false);
  // The body's broadphase box (or ghost leaf) from its world transform.
  void UpdateAabb(physics::Body& b);
  void AttachToTransform(physics::Body& b);
  void DetachFromTransform(physics::Body& b);
  void AddToWorld(physics::Body& b);
  void RemoveFromWorld(physics::Body& b);
  // Colliders and movers.
  void Join(Collider& c);
  void Leave(Collider& c, bool quiet);
  // Builds or rebuilds a collider's shape from its fields and the scale; true if it changed
  // (Shapes.cpp).
  bool BuildShape(physics::Body& b, Vec3 scale);

 private:
  void FlushDirty();
  // The bodies on the watcher's transform to Bullet.
  void SyncBodiesOf(physics::Body& watcher);
  std::vector<physics::Body*> dirty_;  // the watchers of moved transforms
};

}  // namespace fc
