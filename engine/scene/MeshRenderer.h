// Draws one of the built-in meshes in a flat colour, with the object's world transform.
// Meshes (sizes at scale 1, as common engines make them): "cube" 1 x 1 x 1, "sphere" 1 across,
// "capsule" 1 across and 2 tall, "cylinder" 1 across and 2 tall, "plane" 10 x 10 facing up.
// The component is data: it exists headless too, and only the window draws it.
//
// Depends on engine/core, engine/scene (WorldBounds).
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/WorldBounds.h"

namespace fc {

enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane };
// False for a name that is none of the five.
bool ParsePrimitiveMesh(const std::string& name, PrimitiveMesh& out);
const char* PrimitiveMeshName(PrimitiveMesh mesh);

class MeshRenderer : public Component {
  FC_COMPONENT(MeshRenderer, Component)
 public:
  Color color{1, 1, 1, 1};
  // Light of its own (a lit window, a lamp), added to the lit colour: black for none.
  Color emission{0, 0, 0, 1};

  PrimitiveMesh primitive() const { return primitive_; }
  std::string mesh() const { return PrimitiveMeshName(primitive_); }
  // Throws FieldError for a name that is not a built-in mesh.
  void SetMesh(const std::string& name);
  // The height of the drawn mesh's world bounds (its object upright).
  float boundsHeight() const;

  // Kept by the drawing backend (WorldBounds.h).
  WorldBounds worldBounds;

 private:
  PrimitiveMesh primitive_ = PrimitiveMesh::Cube;
};

}  // namespace fc
