/*
 * Turns world positions into labelled pins on the screen. Draw has Place rebuild the whole list
 * and then only paints it, so every decision about where a pin goes, or whether it exists, is made
 * in Place. Place first gathers the rectangles to avoid in taken_, then projects each target,
 * holds it inside the screen and slides it clear. Both pins_ and taken_ are scratch buffers
 * rewritten from const methods, so neither holds anything worth keeping between calls.
 */
#include "game/hud/GoalMarkerOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ClearOfControls.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Mat4.h"
#include "engine/ui/PointerRouter.h"
#include "game/flow/GoalChain.h"
#include "game/hud/MapMarker.h"
#include "game/hud/MinimapOverlay.h"
#include "game/services/RouteNavigator.h"

namespace fc {

namespace {
constexpr Color kPin{1.0f, 0.85f, 0.15f, 1};
constexpr Color kShade{0.08f, 0.09f, 0.12f, 0.8f};
constexpr float kAboveTarget = 3;  // metres over a navigator's target
constexpr float kLabelHalfWidth = 5;  // the label's half width, in pin sizes
}  // namespace

std::string GoalMarkerOverlay::TargetName(const Engine& engine, Vec3 target) {
  const MapMarker* nearest = nullptr;
  // Starting at the reach makes one test do both jobs: a marker 12 m away still counts, one at
  // 12.1 m never does, and each hit narrows the search.
  float best = kNamingReach;
  MapMarker::ForEachShown(engine, [&](const MapMarker& m) {
    const float d = Distance(m.transform().position(), target);
    if (d <= best) best = d, nearest = &m;
  });
  return nearest && !nearest->label.empty() ? nearest->label : "Goal";
}

void GoalMarkerOverlay::Place(Vec2 s, std::vector<Pin>& out) const {
  out.clear();
  const Camera* camera = Camera::Main(engine_);
  // The list is already cleared, so without a camera or a screen area nothing is drawn, and s.x /
  // s.y below never divides by zero.
  if (!camera || s.x <= 0 || s.y <= 0) return;
  const Transform& ct = camera->transform();
  const Mat4 view = Mat4::View(ct.position(), ct.rotation());
  const float nearPlane = std::max(camera->nearClipPlane, 0.01f);
  // The limits keep the matrix finite: a field of view of 0 or 180 degrees, or a far plane on the
  // near one, would break the projection.
  const Mat4 projection = Mat4::Perspective(std::clamp(camera->VerticalFieldOfView(s.x / s.y), 1.0f, 179.0f), s.x / s.y,
                                            nearPlane, std::max(camera->farClipPlane, nearPlane + 1));
  // A 720 pixel smaller side gives 21.6; 1080 would give 32.4 and is held at 28.
  const float size = std::clamp(std::min(s.x, s.y) * 0.03f, 12.0f, 28.0f);
  // The controls, and the minimap, drawn over the pins; the goal panel, whose words pointers pass.
  taken_ = PointerRouter::Of(engine_).ShownControls();
  // Shows returns the map's place after its own slide, so pins avoid where it really is.
  if (Rect2 map; MinimapOverlay::Shows(engine_, s, map)) taken_.push_back({map.x, map.y, map.w, map.h});
  const GoalChain* chain = GoalChain::Find(engine_);
  if (const RectTransform* panel = chain && chain->goalPanel && chain->goalPanel->activeInHierarchy()
                                       ? chain->goalPanel->GetComponent<RectTransform>()
                                       : nullptr)
    taken_.push_back(panel->screenRect());

  auto pin = [&](Vec3 at, const std::string& name) {
    Vec3 local = view.TransformPoint(at);
    const bool behind = local.z < nearPlane;
    if (behind) local = Vec3{-local.x, local.y, nearPlane};  // mirrored: it stays on its side
    const Vec3 ndc = projection.TransformPoint(local);
    Vec2 q{(ndc.x + 1) * 0.5f * s.x, (ndc.y + 1) * 0.5f * s.y};
    // y grows upwards, so this is the lowest height the clamp allows: a target behind is held at
    // the bottom.
    if (behind) q.y = size * 3;
    // The pin and its label (kLabelHalfWidth either side), whole on the screen.
    q.x = std::clamp(q.x, size * kLabelHalfWidth, s.x - size * kLabelHalfWidth);
    q.y = std::clamp(q.y, size * 3, s.y - size * 3);
    // Must match what Draw paints: the tip reaches 0.6 sizes below the point and the label ends
    // 1.7 + 1.2 = 2.9 above it, 3.5 in all.
    Rect2 bounds{q.x - size * kLabelHalfWidth, q.y - size * 0.6f, size * 2 * kLabelHalfWidth, size * 3.5f};
    const Vec2 slide = behind ? Vec2{size, 0} : Vec2{0, size};
    // Where that line is all controls (the bottom of a phone held upright), the other way.
    if (!SlideClear(bounds, taken_, s, slide) && !SlideClear(bounds, taken_, s, {slide.y, slide.x})) return;
    const std::string text = name + "  " + std::to_string(int(std::lround(Distance(ct.position(), at)))) + " m";
    // Undoes the offsets used to build bounds, so the point follows wherever the slide moved the
    // rectangle.
    out.push_back({{bounds.x + size * kLabelHalfWidth, bounds.y + size * 0.6f}, size, bounds, text});
  };

  const RouteNavigator* nav = RouteNavigator::Find(engine_);
  if (nav && nav->navigating && nav->target) {
    pin(*nav->target + Vec3{0, kAboveTarget, 0}, TargetName(engine_, *nav->target));
  } else if (chain) {
    // The first run's goal under way, where its object is in this scene.
    if (const GameObject* target = chain->target(); target && target->activeInHierarchy())
      pin(target->transform().position() + Vec3{0, kAboveTarget, 0}, chain->goalName());
  }
  MapMarker::ForEachShown(engine_, [&](const MapMarker& m) {
    if (m.goal) pin(m.transform().position() + Vec3{0, m.height, 0}, m.label);
  });
}

void GoalMarkerOverlay::Draw(Painter& p, Font& font, Vec2 s) const {
  Place(s, pins_);
  for (const Pin& pin : pins_) {
    const Vec2 q = pin.point;
    const float size = pin.size;
    p.Triangle({q.x - size * 0.7f, q.y + size * 0.6f}, {q.x + size * 0.7f, q.y + size * 0.6f}, {q.x, q.y - size * 0.6f}, kPin);
    // The head overlaps the triangle's base, and the dark circle after it makes the hole.
    p.Circle({q.x, q.y + size * 0.8f}, size * 0.7f, kPin);
    p.Circle({q.x, q.y + size * 0.8f}, size * 0.3f, kShade);
    const Rect2 label{q.x - size * kLabelHalfWidth, q.y + size * 1.7f, size * 2 * kLabelHalfWidth, size * 1.2f};
    p.RoundedRect(label, size * 0.3f, kShade);
    p.Text(font, pin.label, label, size * 0.8f, Color{1, 1, 1, 1});
  }
}

}  // namespace fc
