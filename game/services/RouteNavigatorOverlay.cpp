#include "game/services/RouteNavigatorOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/ClearOfControls.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Mat4.h"
#include "engine/render/Painter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "game/services/CarController.h"
#include "game/services/RouteNavigator.h"
#include "game/services/VehicleCamera.h"

namespace fc {

namespace {
constexpr Color kRoute{0.15f, 0.75f, 1.0f, 0.75f};
constexpr Color kArrow{1.0f, 0.85f, 0.15f, 1};
constexpr Color kShade{0.08f, 0.09f, 0.12f, 0.75f};
constexpr float kHalfWidth = 0.7f;  // metres either side of the route
constexpr float kAboveRoad = 0.12f;
constexpr float kCarLength = 5;  // metres: route points nearer than this to the player are passed over

// Positive degrees turn to the right with y upwards, hence the minus: {0, 1} by 90 gives {1, 0}.
// This matches the sign of ArrowAngle.
Vec2 Rotated(Vec2 v, float degrees) {
  const float a = -degrees * kDeg2Rad, c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

float RouteNavigatorOverlay::ArrowAngle(const std::vector<Vec3>& route, Vec3 from, Vec3 cameraForward) {
  if (route.size() < 2) return 0;
  auto ground = [](Vec3 p) { return Vec3{p.x, 0, p.z}; };
  from = ground(from);
  size_t nearest = 0;
  for (size_t i = 1; i < route.size(); i++)
    if (Distance(ground(route[i]), from) < Distance(ground(route[nearest]), from)) nearest = i;
  Vec3 to = route.back();
  for (size_t i = nearest; i < route.size(); i++)
    if (Distance(ground(route[i]), from) > kCarLength) {
      to = route[i];
      break;
    }
  const Vec3 way = ground(to) - from;
  const float ahead = std::atan2(cameraForward.x, cameraForward.z), wanted = std::atan2(way.x, way.z);
  return std::remainder((wanted - ahead) * kRad2Deg, 360.0f);
}

bool RouteNavigatorOverlay::PlaceArrow(Vec2 s, const std::vector<ScreenRectangle>& controls, ArrowPlace& out) {
  const float uiScale = Canvas::DefaultScaleFactor(s);  // as large as the controls beside it
  const float size = std::clamp(36 * uiScale, 18.0f, 54.0f), radius = size * 1.25f;
  const Vec2 centre{s.x / 2, s.y - size * 1.6f};
  Rect2 bounds{centre.x - radius, centre.y - radius, radius + size * 4.8f, 2 * radius};
  // Along the top first; where the top row is full (a phone held upright), down the middle.
  if (!SlideClear(bounds, controls, s, {size * 0.5f, 0}) && !SlideClear(bounds, controls, s, {0, -size * 0.5f}))
    return false;
  out.size = size;
  out.centre = {bounds.x + radius, bounds.y + radius};
  out.distance = {out.centre.x + size * 1.45f, out.centre.y - size * 0.55f, size * 3.3f, size * 1.1f};
  out.bounds = bounds;
  return true;
}

void RouteNavigatorOverlay::Draw(Painter& p, Font& font, Vec2 s) const {
  const RouteNavigator* nav = RouteNavigator::Find(engine_);
  const Camera* camera = Camera::Main(engine_);
  if (!nav || !nav->navigating || nav->route.size() < 2 || !camera || s.x <= 0 || s.y <= 0) return;
  const Transform& ct = camera->transform();
  const float nearPlane = std::max(camera->nearClipPlane, 0.01f) + 0.01f;
  const Mat4 view = Mat4::View(ct.position(), ct.rotation());
  // The field of view the picture is drawn with: on a tall screen it is wider than the camera's.
  const Mat4 projection = Mat4::Perspective(std::clamp(camera->VerticalFieldOfView(s.x / s.y), 1.0f, 179.0f),
                                            s.x / s.y, nearPlane,
                                            std::max(camera->farClipPlane, nearPlane + 1));
  auto screen = [&](Vec3 cameraSpace) {
    const Vec3 ndc = projection.TransformPoint(cameraSpace);
    return Vec2{(ndc.x + 1) * 0.5f * s.x, (ndc.y + 1) * 0.5f * s.y};
  };

  // Each leg as a quad lying on the road, cut where it passes behind the camera.
  const std::vector<Vec3>& route = nav->route;
  for (size_t i = 1; i < route.size(); i++) {
    const Vec3 a = route[i - 1] + Vec3{0, kAboveRoad, 0}, b = route[i] + Vec3{0, kAboveRoad, 0};
    const Vec3 side = Cross(Vec3::up(), b - a).normalized() * kHalfWidth;
    Vec3 corners[4] = {view.TransformPoint(a - side), view.TransformPoint(a + side), view.TransformPoint(b + side),
                       view.TransformPoint(b - side)};
    bool inFront = true;
    for (int k = 0; k < 2 && inFront; k++) {  // the quad's two long edges
      Vec3& from = corners[k == 0 ? 0 : 1];
      Vec3& to = corners[k == 0 ? 3 : 2];
      inFront = from.z >= nearPlane || to.z >= nearPlane;
      if (!inFront) break;
      if (from.z < nearPlane) from = from + (to - from) * ((nearPlane - from.z) / (to.z - from.z));
      if (to.z < nearPlane) to = to + (from - to) * ((nearPlane - to.z) / (from.z - to.z));
    }
    if (!inFront) continue;
    const Vec2 q0 = screen(corners[0]), q1 = screen(corners[1]), q2 = screen(corners[2]), q3 = screen(corners[3]);
    p.Triangle(q0, q1, q2, kRoute);
    p.Triangle(q0, q2, q3, kRoute);
  }

  // The arrow at the top, turned the way to go, and the distance left beside it.
  ArrowPlace place;
  if (!PlaceArrow(s, PointerRouter::Of(engine_).ShownControls(), place)) return;
  // The chase camera, or one riding in the car, sees the way from the car; the walker's from
  // where the walker stands.
  const bool atTheWheel = camera->GetComponent<VehicleCamera>() || camera->gameObject().GetComponentInParent<CarController>();
  const float angle = ArrowAngle(route, atTheWheel ? route.front() : ct.position(), ct.forward());
  const float size = place.size;
  const Vec2 centre = place.centre;
  p.Circle(centre, size * 1.25f, kShade);
  const Vec2 tip = Rotated({0, size}, angle), left = Rotated({-size * 0.7f, -size * 0.6f}, angle),
             notch = Rotated({0, -size * 0.25f}, angle), right = Rotated({size * 0.7f, -size * 0.6f}, angle);
  p.Triangle(centre + tip, centre + left, centre + notch, kArrow);
  p.Triangle(centre + tip, centre + notch, centre + right, kArrow);
  const std::string left_m = std::to_string(static_cast<int>(std::lround(nav->remainingDistance))) + " m";
  p.RoundedRect(place.distance, size * 0.3f, kShade);
  p.Text(font, left_m, place.distance, size * 0.7f, Color{1, 1, 1, 1});
}

}  // namespace fc
