// The geometry of the built-in meshes: positions and normals in the object's own space, and
// triangles, each wound counter-clockwise about its outward normal (seen from the side its
// normals point to), so a backend can cull the faces turned away. The round ones come in as
// many segments as asked for, for levels of detail. Built on the CPU, the same headless and in
// the window.
//
// Depends on engine/core, engine/scene (MeshRenderer).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/MeshRenderer.h"

namespace fc {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  Vec3 boundsMin, boundsMax;

  // The round meshes (sphere, capsule, cylinder) with that many segments around; the others as
  // they are.
  static MeshData Build(PrimitiveMesh mesh, int segments = kRoundSegments);
  static constexpr int kRoundSegments = 32;
  static MeshData Cube();                                       // 1 x 1 x 1
  static MeshData Sphere(int segments = 32, int rings = 16);    // diameter 1
  static MeshData Capsule(int segments = 32, int capRings = 8); // diameter 1, height 2
  static MeshData Cylinder(int segments = 32);                  // diameter 1, height 2
  static MeshData Plane(int cells = 10);                        // 10 x 10 in x-z, facing +y
  // A 1 x 1 quad in the x-y plane facing -z (towards a camera behind it), for sprites.
  static MeshData Quad();

 private:
  void finish();
};

}  // namespace fc
