/*
 * Builds the vertices and triangles of the built-in shapes. Build picks a shape and derives its
 * ring count from the segments. Revolve and Disc append to a mesh, offsetting indices by the
 * vertices already there, so a cylinder can be put together from three parts. Each builder calls
 * finish() last, since it corrects the winding and takes the bounds from the complete vertex list.
 */
#include "engine/scene/MeshData.h"

#include <algorithm>
#include <cmath>

namespace fc {

namespace {
constexpr float kPi = 3.14159265358979f;
}

MeshData MeshData::Build(PrimitiveMesh mesh, int segments) {
  switch (mesh) {
    case PrimitiveMesh::Cube: return Cube();
    case PrimitiveMesh::Sphere: return Sphere(segments, segments / 2);
    // The floor of 2 keeps the caps round at low detail: 32 segments give 8 rings a cap, while 4
    // would give 1 and are raised to 2.
    case PrimitiveMesh::Capsule: return Capsule(segments, std::max(segments / 4, 2));
    case PrimitiveMesh::Cylinder: return Cylinder(segments);
    case PrimitiveMesh::Plane: return Plane();
  }
  return Cube();
}

void MeshData::finish() {
  if (vertices.empty()) return;
  // Each triangle turned to wind counter-clockwise about the normals of its corners.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const MeshVertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
    // A negative dot product means the triangle winds clockwise about its summed corner normals,
    // and swapping two indices reverses it. Builders may therefore list corners in either order,
    // but their normals must point outwards.
    if (Dot(Cross(b.position - a.position, c.position - a.position), a.normal + b.normal + c.normal) < 0)
      std::swap(indices[t + 1], indices[t + 2]);
  }
  // Starting from a real vertex rather than zero keeps the origin out of the bounds of a mesh
  // lying away from it.
  boundsMin = boundsMax = vertices[0].position;
  for (const MeshVertex& v : vertices) {
    boundsMin = {std::min(boundsMin.x, v.position.x), std::min(boundsMin.y, v.position.y),
                 std::min(boundsMin.z, v.position.z)};
    boundsMax = {std::max(boundsMax.x, v.position.x), std::max(boundsMax.y, v.position.y),
                 std::max(boundsMax.z, v.position.z)};
  }
}

MeshData MeshData::Cube() {
  MeshData m;
  // Each face: its normal and two axes spanning it (finish() winds the corners).
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    const Vec3 n = f[0], u = f[1], v = f[2];
    // Faces share no vertices, as a cube corner needs a different normal on each of its three
    // faces.
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i < 4; i++) {
      const float su = (i == 1 || i == 2) ? 0.5f : -0.5f, sv = (i >= 2) ? 0.5f : -0.5f;
      m.vertices.push_back({n * 0.5f + u * su + v * sv, n});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
  }
  m.finish();
  return m;
}

// A surface of revolution about y: `profile` gives (radius, height, normal radius, normal y)
// for each ring, from the bottom up; rings are joined by quads.
namespace {
struct Ring {
  float radius, y, nr, ny;
};
void Revolve(MeshData& m, const std::vector<Ring>& rings, int segments) {
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (const Ring& r : rings)
    for (int s = 0; s <= segments; s++) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back({{r.radius * c, r.y, r.radius * sn}, Vec3{r.nr * c, r.ny, r.nr * sn}.normalized()});
    }
  // Each ring holds segments + 1 vertices, the last on top of the first, so quads reach s + 1
  // without wrapping. With 32 segments and base 0 the stride is 33, and the first quad of ring 1
  // has corners 33, 34, 66 and 67.
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (uint32_t i = 0; i + 1 < rings.size(); i++)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); s++) {
      const uint32_t a = base + i * stride + s, b = a + 1, c = a + stride, d = c + 1;
      for (uint32_t k : {a, c, b, b, c, d}) m.indices.push_back(k);
    }
}
// A fan about a centre vertex, with its own flat normals so the edge against the side stays sharp.
// Top and bottom use the same index order, and finish() turns the one facing up.
void Disc(MeshData& m, float radius, float y, float ny, int segments) {
  const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0, ny, 0}});
  for (int s = 0; s <= segments; s++) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0}});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); s++) {
    m.indices.push_back(centre);
    m.indices.push_back(centre + 1 + s);
    m.indices.push_back(centre + 2 + s);
  }
}
}  // namespace

MeshData MeshData::Sphere(int segments, int rings) {
  MeshData m;
  std::vector<Ring> profile;
  for (int i = 0; i <= rings; i++) {
    // The angle runs from -90 to 90 degrees; at the poles the radius is all but zero, so one
    // triangle of each quad there has practically no area.
    const float t = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), std::cos(t), std::sin(t)});
  }
  Revolve(m, profile, segments);
  m.finish();
  return m;
}

MeshData MeshData::Capsule(int segments, int capRings) {
  MeshData m;
  std::vector<Ring> profile;
  // Bottom half-sphere centred at y = -0.5, then top half-sphere centred at y = +0.5.
  for (int i = 0; i <= capRings; i++) {
    const float t = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / static_cast<float>(capRings);
    profile.push_back({0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t), std::cos(t), std::sin(t)});
  }
  // Ring 0 here repeats the equator one unit above the lower cap's last ring, and Revolve joins
  // the two into the straight side.
  for (int i = 0; i <= capRings; i++) {
    const float t = (kPi / 2) * static_cast<float>(i) / static_cast<float>(capRings);
    profile.push_back({0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t), std::cos(t), std::sin(t)});
  }
  Revolve(m, profile, segments);
  m.finish();
  return m;
}

MeshData MeshData::Cylinder(int segments) {
  MeshData m;
  Revolve(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
  Disc(m, 0.5f, 1, 1, segments);
  Disc(m, 0.5f, -1, -1, segments);
  m.finish();
  return m;
}

MeshData MeshData::Plane(int cells) {
  MeshData m;
  // Ten cells give a step of 1, 11 x 11 vertices and 200 triangles.
  const float step = 10.0f / static_cast<float>(cells);
  for (int z = 0; z <= cells; z++)
    for (int x = 0; x <= cells; x++)
      m.vertices.push_back({{-5 + step * static_cast<float>(x), 0, -5 + step * static_cast<float>(z)}, {0, 1, 0}});
  const uint32_t stride = static_cast<uint32_t>(cells + 1);
  for (uint32_t z = 0; z < static_cast<uint32_t>(cells); z++)
    for (uint32_t x = 0; x < static_cast<uint32_t>(cells); x++) {
      const uint32_t a = z * stride + x, b = a + 1, c = a + stride, d = c + 1;
      for (uint32_t k : {a, c, b, b, c, d}) m.indices.push_back(k);
    }
  m.finish();
  return m;
}

MeshData MeshData::Quad() {
  MeshData m;
  const Vec3 n{0, 0, -1};
  m.vertices = {{{-0.5f, -0.5f, 0}, n}, {{0.5f, -0.5f, 0}, n}, {{0.5f, 0.5f, 0}, n}, {{-0.5f, 0.5f, 0}, n}};
  m.indices = {0, 1, 2, 0, 2, 3};
  m.finish();
  return m;
}

}  // namespace fc
