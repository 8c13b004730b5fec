// What a backend keeps with a renderer between frames: its world matrix and a sphere around what
// it draws, remade only when the object's transform has moved (Transform::hasChanged, which the
// backend clears once it has read every renderer of the object) or its mesh changed.
//
// Depends on engine/core, engine/scene (Mat4).
#pragma once
#include "engine/core/GameObject.h"
#include "engine/scene/Mat4.h"

namespace fc {

struct WorldBounds {
  Mat4 model;          // translation * rotation * scale
  Vec3 inverseScale;   // 1 / the scale on each axis (0 for a flat one): normals by model * this
  Vec3 center;         // of the bounding sphere, in the world
  float radius = 0;
  bool mirrored = false;  // an odd number of negative scales: the triangles' winding flips
  bool valid = false;     // false: remade at the next read

  // Remade from the object's transform and the mesh's own bounds, when out of date.
  const WorldBounds& Refresh(const Transform& t, Vec3 localMin, Vec3 localMax);
};

}  // namespace fc
