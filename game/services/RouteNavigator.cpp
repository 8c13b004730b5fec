#include "game/services/RouteNavigator.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"

namespace fc {

void RouteNavigator::Bind(ClassBuilder<RouteNavigator>& c) {
  c.field("roadLayers", &RouteNavigator::roadLayers)
      .readOnly("target", &RouteNavigator::target)
      .readOnly("navigating", &RouteNavigator::navigating)
      .readOnly("route", &RouteNavigator::route)
      .readOnly("remainingDistance", &RouteNavigator::remainingDistance)
      .op("SetTarget", &RouteNavigator::SetTarget)
      .op("StopNavigation", &RouteNavigator::StopNavigation);
}

namespace {
// A car is wider than a walker: the route keeps this far from the road's edges.
constexpr NavMeshSettings kCarOnRoad{1.0f, 1.5f, 30, 0.3f};
constexpr float kRouteEvery = 1;      // seconds
constexpr float kStrayDistance = 6;   // metres off the route
constexpr float kTargetReach = 30;    // a target beside the road is met at the nearest road
constexpr int kMostCorners = 256;
constexpr float kOffRoadReach = 80;   // a car (or a walker) this far off the roads is led back to the nearest
}  // namespace

RouteNavigator* RouteNavigator::Find(const Engine& engine) { return engine.FindObjectOfType<RouteNavigator>(); }

void RouteNavigator::Report(const Engine& engine, Json& services) {
  const RouteNavigator* n = Find(engine);
  const std::optional<Vec3> t = n ? n->target : std::nullopt;
  services["navigator"] = {{"target", FieldCodec<std::optional<Vec3>>::write(t)},
                           {"navigating", n && n->navigating},
                           {"route", FieldCodec<std::vector<Vec3>>::write(n ? n->route : std::vector<Vec3>{})},
                           {"remainingDistance", n ? n->remainingDistance : 0.0f}};
}

void RouteNavigator::Awake() {
  roads_ = NavMesh::Build(NavGeometry::FromColliders(engine(), roadLayers), kCarOnRoad);
  route.reserve(kMostCorners);
}

void RouteNavigator::SetTarget(Vec3 point) {
  target = point;
  navigating = true;
  targetChanged_ = true;
}

void RouteNavigator::StopNavigation() {
  navigating = false;
  target.reset();
  route.clear();
  remainingDistance = 0;
}

void RouteNavigator::Update() {
  if (!navigating) return;
  sinceRoute_ += time().deltaTime;
  if (targetChanged_ || sinceRoute_ >= kRouteEvery || !car_) {
    UpdateRoute();
    return;
  }
  const OnRoute at = measure(car_->transform().position());
  if (at.off > kStrayDistance) {
    UpdateRoute();
    return;
  }
  remainingDistance = at.left;
}

void RouteNavigator::UpdateRoute() {
  targetChanged_ = false;
  sinceRoute_ = 0;
  // Looked up at each route, not kept: the tag may pass to another object (a car left behind).
  car_ = engine().FindWithTag("Player");
  route.clear();
  remainingDistance = 0;
  if (!car_ || !roads_) return;
  route.resize(kMostCorners);  // within the reserved room: no allocation
  const Vec3 from = car_->transform().position();
  int corners = roads_->FindPath(from, *target, route.data(), kMostCorners, kTargetReach);
  // Off the road (a field, a pavement, a car run aground): the way leads to the nearest road first.
  Vec3 onRoad;
  if (corners == 0 && roads_->NearestPoint(from, onRoad, kOffRoadReach)) {
    route[0] = Vec3{from.x, onRoad.y, from.z};
    const int along = roads_->FindPath(onRoad, *target, route.data() + 1, kMostCorners - 1, kTargetReach);
    corners = along > 0 ? along + 1 : 0;
  }
  route.resize(corners);
  remainingDistance = measure(car_->transform().position()).left;
}

RouteNavigator::OnRoute RouteNavigator::measure(Vec3 p) const {
  if (route.size() < 2) return {route.empty() ? 0 : Distance(p, route[0]), 0};
  const Vec3 q{p.x, 0, p.z};
  float best = -1, left = 0, after = 0;  // `after`: the length of the legs beyond this one
  for (size_t i = route.size() - 1; i >= 1; i--) {
    const Vec3 a{route[i - 1].x, 0, route[i - 1].z}, b{route[i].x, 0, route[i].z};
    const Vec3 ab = b - a;
    const float t = ab.sqrLength() > 1e-6f ? Clamp01(Dot(q - a, ab) / ab.sqrLength()) : 0;
    const Vec3 nearest = a + ab * t;
    const float off = Distance(nearest, q);
    if (best < 0 || off < best) {
      best = off;
      left = Distance(nearest, b) + after;
    }
    after += ab.length();
  }
  return {best, left};
}

}  // namespace fc
