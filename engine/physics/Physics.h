// Collision queries and the physics world (Bullet). The world is an engine module; colliders,
// rigid bodies and character movers join it when enabled and leave it when disabled or destroyed.
//
// Each physics step (OnFixedStep), in this order: moved transforms are synced, dynamic rigid
// bodies are simulated (only while any exists) and move their objects, then trigger overlaps are
// computed and their enter/leave messages sent.
//
// Trigger volumes: a trigger collider meets every other collider (character movers included, and
// other triggers; static ones too) except those on its own object or on its own rigid body, when
// their shapes overlap (merely touching, as a zone standing on the floor, is not). Each step, overlaps
// that began send OnTriggerEnter and overlaps that ended send OnTriggerExit, to every component of
// both objects: the trigger's object is given the other collider, the other object is given the
// trigger collider. Objects that start inside get their enter on the first step. A collider that
// leaves the world (disabled, its object deactivated or destroyed) ends its overlaps at once, each
// with an exit sent right then, so "+1 on enter, -1 on exit" counters always equal what is inside.
//
// Casts: a ray or sphere cast ignores the colliders it starts inside of / overlapping, so probes
// that start inside the caster's own capsule see past it. A sphere that starts merely touching
// something (within 0.001) hits it at distance 0.
// Depends on engine/core and Bullet.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"

namespace fc {

class Collider;

// Layer masks: bit n set means layer n is included.
using LayerMask = int32_t;
// Every layer but layer 2, which casts skip by default.
constexpr LayerMask kDefaultRaycastLayers = -5;
constexpr int kIgnoreRaycastLayer = 2;

// What a cast met; an empty record (collider == nullptr) when it met nothing.
struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* object = nullptr;  // the collider's object
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld : public EngineModule {
 public:
  static constexpr ModuleOrder kOrder = ModuleOrder::PhysicsWorld;
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  Vec3 gravity{0, -9.81f, 0};
  // A walker or a simulated body this far below where it started (a walker: below the lowest
  // ground it stood on) has fallen out of the world: it is put back, at rest.
  static constexpr float kFallDepth = 100;
  // Whether ray and sphere casts meet trigger volumes (one setting for the whole world).
  bool queriesHitTriggers = true;

  // The first hit along the ray within maxDistance, against colliders on the mask's layers.
  // On a miss, hit is reset to the empty record.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = 1e9f,
               LayerMask mask = kDefaultRaycastLayers) const;
  // Sweeps a sphere; a hit's distance is how far the sphere's centre travelled, its point is
  // where the sphere touched.
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = 1e9f,
                  LayerMask mask = kDefaultRaycastLayers) const;

  // Whether an upright capsule (from the centre of its bottom sphere to that of its top one)
  // overlaps any collider on the mask's layers; trigger volumes and mere touches do not count.
  bool CheckCapsule(Vec3 bottom, Vec3 top, float radius, LayerMask mask = kDefaultRaycastLayers) const;

  void OnFixedStep(float dt) override;
  void OnEndOfFrame() override;

  // Counters for tests and benchmarks.
  struct Stats {
    long long steps = 0, simulatedSteps = 0, syncedTransforms = 0;
    // Bullet queries made, movers' and triggers' included (a trigger pair's shape test is one overlap test).
    long long sweeps = 0, rays = 0, overlapTests = 0;
  };
  const Stats& stats() const;

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace fc
