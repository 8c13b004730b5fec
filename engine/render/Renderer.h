// Draws the 3D scene: the sky colour, then every active MeshRenderer's mesh and every active
// SpriteRenderer's quad with its object's world transform, in a flat colour lit by one
// directional light and the ambient intensity (RenderSettings, or the scene's first Light) with
// a mesh's emission added, as the active camera (Camera::Main) sees it; fog thickens to the sky
// colour towards the far clip plane. Opaque things first, then the see-through ones from
// back to front. Needs a current OpenGL 3.3 context.
//
// Depends on engine/core, engine/scene, OpenGL.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Mat4.h"
#include "engine/render/Shader.h"

namespace fc {

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool Init(std::string* error);
  void Release();
  // Clears to the sky colour and draws the scene into the bound framebuffer of that size.
  void Draw(Engine& engine, int width, int height);

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
  };
  struct Item {
    const Component* renderer;
    int mesh;  // index into meshes_
    Color color;
    Color emission;
    bool unlit;
    float depth;
  };
  void drawItem(const Item& item, const Mat4& model, Vec3 scale);

  Shader shader_;
  GpuMesh meshes_[6];  // the five primitives, then the sprite quad
  std::vector<Item> transparent_;
  int uModel_ = -1, uViewProj_ = -1, uNormalMat_ = -1, uColor_ = -1, uLightDir_ = -1, uLightColor_ = -1,
      uAmbient_ = -1, uSky_ = -1, uUnlit_ = -1, uCamPos_ = -1, uFog_ = -1, uEmission_ = -1;
};

}  // namespace fc
