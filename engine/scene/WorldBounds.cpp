/*
 * Caches a renderer's world matrix and bounding sphere, recomputing them when marked invalid or
 * when the transform reports a change. Refresh leaves hasChanged set, so the object's other
 * renderers still see it.
 */
#include "engine/scene/WorldBounds.h"

#include <algorithm>
#include <cmath>

namespace fc {

const WorldBounds& WorldBounds::Refresh(const Transform& t, Vec3 localMin, Vec3 localMax) {
  if (valid && !t.hasChanged) return *this;
  const Vec3 scale = t.lossyScale();
  model = Mat4::TRS(t.position(), t.rotation(), scale);
  auto inverse = [](float v) { return std::fabs(v) > 1e-6f ? 1.0f / v : 0.0f; };
  inverseScale = {inverse(scale.x), inverse(scale.y), inverse(scale.z)};
  center = model.TransformPoint((localMin + localMax) * 0.5f);
  const Vec3 half = (localMax - localMin) * 0.5f;
  // Rotation keeps lengths, so the scaled half-diagonal suffices: a unit cube at scale 1 gives
  // about 0.866.
  radius = Vec3{half.x * std::fabs(scale.x), half.y * std::fabs(scale.y), half.z * std::fabs(scale.z)}.length();
  mirrored = scale.x * scale.y * scale.z < 0;
  valid = true;
  return *this;
}

}  // namespace fc
