/*
 * Chooses the camera to draw from, turns screen points into world directions and widens the
 * vertical view on narrow screens. Picking and drawing agree because ScreenPointToDirection and
 * SceneView::Of both take their angle from VerticalFieldOfView.
 */
#include "engine/scene/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace fc {

Camera* Camera::Main(const Engine& engine) {
  if (GameObject* player = engine.FindWithTag("Player"))
    if (Camera* c = player->GetComponentInChildren<Camera>(); c && c->enabled()) return c;
  Camera* best = nullptr;
  engine.ForEachObjectOfType<Camera>([&](Camera& camera) {
    if (!best || camera.depth > best->depth) best = &camera;
  });
  return best;
}

Vec3 Camera::ScreenPointToDirection(Vec2 screenPoint, Vec2 screenSize) const {
  const float w = std::max(screenSize.x, 1.0f), h = std::max(screenSize.y, 1.0f);
  const float halfHeight = std::tan(VerticalFieldOfView(w / h) * 0.5f * kDeg2Rad);  // as the scene is drawn
  const Vec3 local{(2 * screenPoint.x / w - 1) * halfHeight * (w / h), (2 * screenPoint.y / h - 1) * halfHeight, 1};
  return (transform().rotation() * local).normalized();
}

float Camera::VerticalFieldOfView(float aspect) const {
  const float authored = std::clamp(fieldOfView, 1.0f, 179.0f);
  if (!(aspect > 0) || aspect >= kReferenceAspect) return authored;
  // Scaling the half-angle's tangent, not the angle, holds the horizontal view: 60 degrees at
  // aspect 1 gives 0.577 * 1.778 = 1.026, so about 91.5 degrees.
  const float halfTan = std::tan(authored * kDeg2Rad / 2) * kReferenceAspect / aspect;
  const float widened = 2 * std::atan(halfTan) * kRad2Deg;
  // The outer max keeps a view authored beyond kWidestVerticalView, say 130, from being narrowed.
  return std::max(authored, std::min(widened, kWidestVerticalView));
}

void Camera::Bind(ClassBuilder<Camera>& c) {
  c.field("fieldOfView", &Camera::fieldOfView);
  c.field("nearClipPlane", &Camera::nearClipPlane);
  c.field("farClipPlane", &Camera::farClipPlane);
  c.field("depth", &Camera::depth);
}

}  // namespace fc
