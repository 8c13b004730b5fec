// The route navigator: the way along the roads from the car (the object tagged "Player") to a
// target. Callers use the first one found in the scene (Find); with none, the feature is inert.
//
// The roads are a navigation mesh of the colliders on `roadLayers`, built when the scene loads.
// From off the roads the route starts at the car and leads to the nearest road first.
// The route is looked up again when the target changes, about once a second, and at once when
// the car strays from it. The window draws it on the road, with an arrow at the top of the
// screen pointing the way and the distance left (RouteNavigatorOverlay).
//
// Depends on engine/core, engine/physics, engine/nav.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace fc {

class NavMesh;

class RouteNavigator : public Component {
  FC_COMPONENT(RouteNavigator, Component)
 public:
  // Tunables: set by the scene.
  LayerMask roadLayers = 1 << 8;

  // Run-time state, written by SetTarget, StopNavigation and the route's updates.
  std::optional<Vec3> target;
  bool navigating = false;
  std::vector<Vec3> route;  // from the car to the target, along the roads
  float remainingDistance = 0;  // along the route from the car, metres

  static RouteNavigator* Find(const Engine& engine);
  // The report's "navigator" entry of "services", from the first navigator (none: no target).
  static void Report(const Engine& engine, Json& services);

  void SetTarget(Vec3 point);
  void StopNavigation();

  void Awake() override;
  void Update() override;

  // The road mesh, or nullptr when the road layers hold no road.
  const NavMesh* roads() const { return roads_.get(); }
  GameObject* car() const { return car_.get(); }

 private:
  void UpdateRoute();
  // Where the car stands against the route: how far it is off it (on the ground plane) and how
  // far it has left to drive along it from the nearest point.
  struct OnRoute {
    float off, left;
  };
  OnRoute measure(Vec3 carPosition) const;
  std::shared_ptr<NavMesh> roads_;
  Ref<GameObject> car_;
  float sinceRoute_ = 0;
  bool targetChanged_ = false;
};

}  // namespace fc
