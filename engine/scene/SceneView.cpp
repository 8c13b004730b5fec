/*
 * Gathers one frame's drawing inputs from the main camera, the first light and the render
 * settings. Projection, light and fog fallbacks are settled here, before a backend reads them. On
 * failure it returns before writing to out.
 */
#include "engine/scene/SceneView.h"

#include <algorithm>

#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"

namespace fc {

bool SceneView::Of(Engine& engine, int width, int height, SceneView& out) {
  const Camera* camera = Camera::Main(engine);
  if (!camera || width <= 0 || height <= 0) return false;
  const RenderSettings& rs = engine.renderSettings();
  const Transform& ct = camera->transform();
  out.cameraPosition = ct.position();
  out.cameraForward = ct.forward();
  // Near stays above zero and far beyond near, or the projection would divide by zero.
  const float nearPlane = std::max(camera->nearClipPlane, 0.001f);
  const float farPlane = std::max(camera->farClipPlane, nearPlane + 0.01f);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  out.verticalFieldOfView = camera->VerticalFieldOfView(aspect);
  out.viewProjection = Mat4::Perspective(out.verticalFieldOfView, aspect, nearPlane, farPlane) *
                       Mat4::View(out.cameraPosition, ct.rotation());

  Vec3 lightDir = rs.lightDirection;
  Color lightColor = rs.lightColor;
  float intensity = 1;
  if (const Light* light = engine.FindObjectOfType<Light>()) {
    lightDir = light->transform().forward();
    lightColor = light->color;
    intensity = light->intensity;
  }
  lightDir = lightDir.normalized();
  // A direction of no length cannot be normalised, so the light then falls straight down.
  out.lightDirection = lightDir.sqrLength() == 0 ? Vec3::down() : lightDir;
  out.lightColor = {lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity, 1};
  out.ambient = rs.ambientIntensity;
  out.sky = rs.skyColor;
  out.fogEnd = rs.fogEndDistance > 0 ? std::min(rs.fogEndDistance, farPlane) : farPlane;
  // With both distances unset and a far plane of 1000, fog runs from 250 to 1000; a set start is
  // capped at fogEnd.
  out.fogStart = rs.fogStartDistance > 0 ? std::min(rs.fogStartDistance, out.fogEnd) : out.fogEnd * 0.25f;
  return true;
}

}  // namespace fc
