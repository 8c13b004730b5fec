// Draws the 3D scene: the sky colour, then every active MeshRenderer's mesh and every active
// SpriteRenderer's quad with its object's world transform, in a flat colour lit by one
// directional light and the ambient intensity (RenderSettings, or the scene's first Light) with
// a mesh's emission added, as the active camera (Camera::Main) sees it; fog thickens to the sky
// colour towards the far clip plane. Needs a current OpenGL 3.3 (or OpenGL ES 3.0) context.
//
// How, so that the frame costs what it must and no more:
// - renderers wholly outside the view are skipped (their bounds: WorldBounds);
// - closed meshes have their back faces culled; planes, sprites and see-through things are
//   drawn from both sides;
// - opaque things go first, front to back, grouped by mesh: one draw per group (of copies of the
//   mesh, each with its own matrix and colours); see-through ones after them, back to front,
//   consecutive ones of a mesh in one draw;
// - flat-faced meshes (boxes, planes, sprites) are lit and fogged per vertex, the round ones
//   per pixel;
// - round meshes have fewer segments the smaller they are on the screen;
// - GL state is set only where it changes.
// What a frame drew goes into the engine's profile (FrameProfile::render).
//
// Depends on engine/core, engine/scene, OpenGL.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Shader.h"
#include "engine/scene/Mat4.h"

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

  // Segments of a round mesh whose bounding sphere is that many pixels across the screen's
  // height: the fewest that keep its outline within half a pixel of a circle's.
  static int RoundSegments(float radiusPixels);

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;   // indices of one copy
    int copies = 0;  // copies of the mesh in its buffers, each with its slot
    Vec3 boundsMin, boundsMax;
  };
  // One renderer to draw this frame; `key` groups those drawn together (mesh, shading, faces).
  struct Item {
    uint32_t key;
    float depth;
    uint32_t instance;  // its data in instances_
  };
  struct Instance {  // seven texels of the instance texture
    float model[16];
    float color[4];
    float emission[4];      // a: 1 when unlit
    float inverseScale[4];  // normals are model * this
  };
  struct State {  // the GL state as last set, so that each is set only when it changes
    int program = -1, mesh = -1, cull = -1, frontFace = -1, blend = -1;
  };
  void drawItems(const std::vector<Item>& items, bool transparent, RenderCounts& counts);
  void setState(int program, int mesh, int cull, int frontFace, RenderCounts& counts);

  Shader programs_[2];  // per vertex, per pixel
  static constexpr int kFrameUniforms = 9;
  int uniforms_[2][kFrameUniforms] = {};  // each program's locations of the frame's uniforms
  std::vector<GpuMesh> meshes_;
  unsigned instanceTexture_ = 0;
  int instanceRows_ = 0;  // the texture's height
  std::vector<Instance> instances_;
  std::vector<Instance> sorted_;  // instances_ in drawing order, as uploaded
  std::vector<Item> opaque_, transparent_;
  State state_;
};

}  // namespace fc
