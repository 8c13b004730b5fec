/*
 * Draws a map that turns with the player, painting from the bottom up: frame, ground, footprints,
 * route, markers, arrow. Shows decides whether there is a map and where it lies; Draw then takes
 * the viewpoint and converts each ground point with onMap. Footprints and route bands are cut to
 * the map's rectangle by ClipToRect, while markers are clamped into it instead. The footprints are
 * collected once per scene load and kept in world coordinates, so only their conversion is
 * repeated each frame.
 */
#include "game/hud/MinimapOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Colliders.h"
#include "engine/render/ClearOfControls.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "game/hud/MapMarker.h"
#include "game/services/CarController.h"
#include "game/services/RouteNavigator.h"
#include "game/services/VehicleEnterExit.h"

namespace fc {

namespace {
constexpr Color kFrame{0.08f, 0.09f, 0.12f, 0.85f};
constexpr Color kGround{0.3f, 0.4f, 0.3f, 1};
constexpr Color kRoute{0.15f, 0.75f, 1.0f, 1};
constexpr Color kCar{1.0f, 0.85f, 0.15f, 1};
constexpr Color kWalker{1, 1, 1, 1};
constexpr float kSmallest = 1;  // m²: smaller footprints (posts, lamps) are left off

// A convex polygon clipped to a rectangle (Sutherland-Hodgman); the corners left, at most 8 + n.
int ClipToRect(const Vec2* in, int n, Rect2 r, Vec2* out) {
  // Cutting a convex shape along one edge adds at most one corner, so eight corners can grow to
  // twelve and 16 places are enough. Corners of the input past the eighth are ignored.
  Vec2 a[16], b[16];
  int count = std::min(n, 8);
  std::copy(in, in + count, a);
  for (int edge = 0; edge < 4 && count > 0; edge++) {
    auto inside = [&](Vec2 p) {
      switch (edge) {
        case 0: return p.x >= r.x;
        case 1: return p.x <= r.x + r.w;
        case 2: return p.y >= r.y;
        default: return p.y <= r.y + r.h;
      }
    };
    // Called only for two points on opposite sides of the edge, so the divisor is never zero. With
    // the left edge at 10, p.x = 4 and q.x = 16 give t = 0.5, the middle of the segment.
    auto cut = [&](Vec2 p, Vec2 q) {
      float t = 0;
      switch (edge) {
        case 0: t = (r.x - p.x) / (q.x - p.x); break;
        case 1: t = (r.x + r.w - p.x) / (q.x - p.x); break;
        case 2: t = (r.y - p.y) / (q.y - p.y); break;
        default: t = (r.y + r.h - p.y) / (q.y - p.y); break;
      }
      return Vec2{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
    };
    int kept = 0;
    for (int i = 0; i < count && kept < 15; i++) {
      const Vec2 p = a[i], q = a[(i + 1) % count];
      if (inside(p)) b[kept++] = p;
      if (inside(p) != inside(q) && kept < 16) b[kept++] = cut(p, q);
    }
    // What is left after this edge is the input for the next; a count of zero ends the loop early.
    std::copy(b, b + kept, a);
    count = kept;
  }
  std::copy(a, a + count, out);
  return count;
}

void FillClipped(Painter& p, const Vec2* corners, int n, Rect2 clip, Color c) {
  Vec2 poly[16];
  const int m = ClipToRect(corners, n, clip, poly);
  // A fan from the first corner is enough because the clipped shape is still convex. Four corners
  // give two triangles, and fewer than three draw nothing.
  for (int i = 2; i < m; i++) p.Triangle(poly[0], poly[i - 1], poly[i], c);
}
}  // namespace

Rect2 MinimapOverlay::Place(Vec2 s) {
  // Laid out as the canvas is: the meters' panel ends 130 reference pixels from the top. On a
  // tall screen the map takes a quarter of its width; upright, the goal's line runs across the
  // screen under the meters (to 216), and the map goes below it.
  const float scale = Canvas::DefaultScaleFactor(s);
  const float size = std::max(220 * scale, std::min(s.x, s.y) * 0.24f), margin = 10 * scale;
  const float top = (s.y > s.x ? 226 : 140) * scale;
  // y is the lower edge. At scale 1 on a 1920 by 1080 screen the size is 259.2, so the map starts
  // at 1080 - 140 - 259.2 = 680.8.
  return {margin, s.y - top - size, size, size};
}

bool MinimapOverlay::ShownIn(const Engine& engine) {
  bool marked = false;
  MapMarker::ForEachShown(engine, [&](const MapMarker&) { marked = true; });
  return marked || RouteNavigator::Find(engine) != nullptr;
}

// Sets driving only to true, so pass a fresh Viewpoint. On false nothing in it has been changed.
bool MinimapOverlay::FindViewpoint(const Engine& engine, Viewpoint& out) {
  const GameObject* who = nullptr;
  if (const auto* service = engine.FindObjectOfType<VehicleEnterExit>()) {
    if (const CarController* car = service->vehicle().get()) {
      who = &car->gameObject();
      out.driving = true;
    } else if (const GameObject* walker = service->player().get(); walker && walker->activeInHierarchy()) {
      who = walker;
    }
  }
  if (!who) who = engine.FindWithTag("Player");
  if (!who) return false;
  out.position = who->transform().position();
  Vec3 f = who->transform().forward();
  f.y = 0;
  // Looking straight up or down leaves no direction on the ground, and normalizing that would give
  // no usable heading, so world +z stands in.
  out.forward = f.sqrLength() > 1e-8f ? f.normalized() : Vec3{0, 0, 1};
  return true;
}

void MinimapOverlay::CollectFootprints(const Engine& engine, std::vector<Footprint>& out) {
  out.clear();
  for (const BoxCollider* box : engine.FindObjectsOfType<BoxCollider>()) {
    // Boxes on a rigid body can move, and a footprint is not updated after it is collected.
    if (box->isTrigger || !box->collides() || box->attachedRigidbody()) continue;
    const MeshRenderer* drawn = box->GetComponent<MeshRenderer>();
    if (!drawn) continue;
    const Transform& t = box->transform();
    const Vec3 h = box->size * 0.5f;
    Footprint f{};
    f.top = -1e9f;
    f.color = Color{drawn->color.r, drawn->color.g, drawn->color.b, 1};
    const Vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; i++) {
      // Takes the corners of the box's upper face through its transform, so rotation and scale
      // count. The signs run round the outline in order, which the triangle fan needs.
      const Vec3 corner = t.TransformPoint(box->center + Vec3{h.x * signs[i].x, h.y, h.z * signs[i].y});
      f.corners[i] = {corner.x, corner.z};
      f.top = std::max(f.top, corner.y);
    }
    const Vec2 u = f.corners[1] - f.corners[0], v = f.corners[3] - f.corners[0];
    // The cross product of two sides is the area at any rotation: 4 m by 0.2 m gives 0.8 and is
    // left out.
    if (std::fabs(u.x * v.y - u.y * v.x) < kSmallest) continue;
    out.push_back(f);
  }
  // Draw paints in this order, so a roof covers the road under it; equal heights keep the order
  // they were found in.
  std::stable_sort(out.begin(), out.end(), [](const Footprint& a, const Footprint& b) { return a.top < b.top; });
}

bool MinimapOverlay::Shows(Engine& engine, Vec2 s, Rect2& place) {
  Viewpoint view;
  if (s.x <= 0 || s.y <= 0 || !ShownIn(engine) || !FindViewpoint(engine, view)) return false;
  place = Place(s);
  // Moves in steps of a twentieth of the map's height, starting downwards. The place is meaningful
  // only when this returns true.
  return SlideClear(place, PointerRouter::Of(engine).ShownControls(), s, {0, -place.h * 0.05f});
}

void MinimapOverlay::Draw(Painter& p, Font& font, Vec2 s) const {
  Viewpoint view;
  Rect2 map;
  if (!Shows(engine_, s, map) || !FindViewpoint(engine_, view)) return;
  // The count starts at 0, so the first loaded scene triggers a collection.
  if (footprintsOfScene_ != engine_.scenesLoaded().size()) {  // a new scene: its boxes once
    CollectFootprints(engine_, footprints_);
    footprintsOfScene_ = engine_.scenesLoaded().size();
  }
  const Vec2 centre = map.center();
  // A map 280 pixels high gives 140 / 70 = 2 pixels to the metre.
  const float perMetre = map.h * 0.5f / kReach;
  const Vec2 ahead{view.forward.x, view.forward.z}, right{view.forward.z, -view.forward.x};
  auto onMap = [&](Vec2 ground) {
    const Vec2 d{ground.x - view.position.x, ground.y - view.position.z};
    // Projects the offset on the player's right and ahead. Facing +x, ahead is (1, 0), so
    // something 10 m along +x lands 20 pixels above the centre at that scale.
    return Vec2{centre.x + (d.x * right.x + d.y * right.y) * perMetre, centre.y + (d.x * ahead.x + d.y * ahead.y) * perMetre};
  };

  const float border = std::max(2.0f, map.w * 0.02f);
  p.RoundedRect({map.x - border, map.y - border, map.w + 2 * border, map.h + 2 * border}, border * 2, kFrame);
  p.Rect(map, kGround);
  for (const Footprint& f : footprints_) {
    Vec2 corners[4];
    for (int i = 0; i < 4; i++) corners[i] = onMap(f.corners[i]);
    FillClipped(p, corners, 4, map, f.color);
  }

  // The navigator's route, as a band a few pixels wide.
  if (const RouteNavigator* nav = RouteNavigator::Find(engine_); nav && nav->navigating) {
    const float half = std::max(1.5f, map.w * 0.012f);
    for (size_t i = 1; i < nav->route.size(); i++) {
      const Vec2 a = onMap({nav->route[i - 1].x, nav->route[i - 1].z}), b = onMap({nav->route[i].x, nav->route[i].z});
      Vec2 d = b - a;
      const float length = std::sqrt(d.x * d.x + d.y * d.y);
      // Points that coincide have no direction, and the division below would fail on them.
      if (length < 1e-3f) continue;
      const Vec2 side{-d.y / length * half, d.x / length * half};
      const Vec2 band[4] = {a - side, b - side, b + side, a + side};
      FillClipped(p, band, 4, map, kRoute);
    }
  }

  // The markers, each kept inside the map.
  const float dot = std::max(6.0f, map.w * 0.045f);
  MapMarker::ForEachShown(engine_, [&](const MapMarker& marker) {
    const MapMarker* m = &marker;
    const Vec3 at = m->transform().position();
    Vec2 q = onMap({at.x, at.z});
    // The margin of one dot keeps the whole disc on the map, not just its centre.
    q.x = std::clamp(q.x, map.x + dot, map.x + map.w - dot);
    q.y = std::clamp(q.y, map.y + dot, map.y + map.h - dot);
    p.Circle(q, dot + 1.5f, kFrame);
    p.Circle(q, dot, m->color);
    const std::string symbol = !m->symbol.empty() ? m->symbol : m->label.empty() ? std::string("?") : m->label.substr(0, 1);
    p.Text(font, symbol, {q.x - dot, q.y - dot, 2 * dot, 2 * dot}, dot * 1.4f, kFrame);
  });

  // The player in the middle, pointing ahead (up).
  const float a = std::max(7.0f, map.w * 0.05f);
  const Color c = view.driving ? kCar : kWalker;
  // The arrow has a notch at its tail, so it is not convex and is drawn as two halves that meet
  // along its middle.
  p.Triangle({centre.x, centre.y + a * 1.2f}, {centre.x - a * 0.8f, centre.y - a * 0.8f}, {centre.x, centre.y - a * 0.3f}, c);
  p.Triangle({centre.x, centre.y + a * 1.2f}, {centre.x, centre.y - a * 0.3f}, {centre.x + a * 0.8f, centre.y - a * 0.8f}, c);
}

}  // namespace fc
