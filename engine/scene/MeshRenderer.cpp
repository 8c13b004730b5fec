/*
 * Maps mesh names to PrimitiveMesh values and back, and gives a renderer's height from its mesh
 * and world scale.
 */
#include "engine/scene/MeshRenderer.h"

#include <cmath>

namespace fc {

namespace {
// Both tables are indexed by the enum's value, so their order must match PrimitiveMesh.
constexpr const char* kNames[] = {"cube", "sphere", "capsule", "cylinder", "plane"};
constexpr float kHeights[] = {1, 1, 2, 2, 0};  // at scale 1
}  // namespace

bool ParsePrimitiveMesh(const std::string& name, PrimitiveMesh& out) {
  for (int i = 0; i < 5; i++)
    if (name == kNames[i]) {
      out = static_cast<PrimitiveMesh>(i);
      return true;
    }
  return false;
}

const char* PrimitiveMeshName(PrimitiveMesh mesh) { return kNames[static_cast<int>(mesh)]; }

float MeshRenderer::boundsHeight() const {
  return kHeights[static_cast<int>(primitive_)] * std::abs(transform().lossyScale().y);
}

void MeshRenderer::SetMesh(const std::string& name) {
  PrimitiveMesh p;
  if (!ParsePrimitiveMesh(name, p))
    throw FieldError("unknown mesh \"" + name + "\" (meshes: cube, sphere, capsule, cylinder, plane)");
  // Assigned only after the name parses, so a throw leaves the old mesh. The bounds are marked
  // stale by hand because changing the mesh does not move the transform.
  primitive_ = p;
  worldBounds.valid = false;
}

void MeshRenderer::Bind(ClassBuilder<MeshRenderer>& c) {
  c.property("mesh", &MeshRenderer::mesh, &MeshRenderer::SetMesh);
  c.field("color", &MeshRenderer::color);
  c.field("emission", &MeshRenderer::emission);
}

}  // namespace fc
