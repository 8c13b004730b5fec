// Collision queries and the physics world (Bullet). The world is an engine module; colliders,
// rigid bodies and character movers join it when created and leave it when destroyed.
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
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  Vec3 gravity{0, -9.81f, 0};
  // Whether ray and sphere casts meet trigger volumes (one setting for the whole world).
  bool queriesHitTriggers = true;

  // The first hit along the ray within maxDistance, against colliders on the mask's layers.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = 1e9f,
               LayerMask mask = kDefaultRaycastLayers) const;
  // Sweeps a sphere; a hit's distance is how far the sphere's centre travelled.
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = 1e9f,
                  LayerMask mask = kDefaultRaycastLayers) const;

  void OnFixedStep(float dt) override;
  void OnEndOfFrame() override;

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace fc
