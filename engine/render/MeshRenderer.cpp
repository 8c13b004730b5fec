/*
 * Maps mesh names to the built-in shapes and back, and binds the mesh and colour as a component's
 * properties; an unknown name throws and leaves the mesh as it was.
 */
#include "engine/render/MeshRenderer.h"

namespace fc {

namespace {
// Indexed by PrimitiveMesh's value, so the order must be the enum's.
constexpr const char* kNames[] = {"cube", "sphere", "capsule", "cylinder", "plane"};
}

bool ParsePrimitiveMesh(const std::string& name, PrimitiveMesh& out) {
  for (int i = 0; i < 5; i++)
    if (name == kNames[i]) {
      out = static_cast<PrimitiveMesh>(i);
      return true;
    }
  return false;
}

const char* PrimitiveMeshName(PrimitiveMesh mesh) { return kNames[static_cast<int>(mesh)]; }

void MeshRenderer::SetMesh(const std::string& name) {
  PrimitiveMesh p;
  if (!ParsePrimitiveMesh(name, p))
    throw FieldError("unknown mesh \"" + name + "\" (meshes: cube, sphere, capsule, cylinder, plane)");
  primitive_ = p;
}

FC_REGISTER(MeshRenderer)
void MeshRenderer::Bind(ClassBuilder<MeshRenderer>& c) {
  c.property("mesh", &MeshRenderer::mesh, &MeshRenderer::SetMesh);
  c.field("color", &MeshRenderer::color);
}

}  // namespace fc
