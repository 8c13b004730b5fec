#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/GL.h"
#include "engine/scene/MeshData.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SceneView.h"
#include "engine/scene/SpriteRenderer.h"

namespace fc {

namespace {

// Both programs take a mesh's vertices, each copy of the mesh in a batch with its slot, and each
// object's world matrix, colour, emission (a = 1 when unlit) and inverse scale (normals go to
// the world as model * inverse scale) from the instance texture: seven texels an object, a row
// of kInstancesPerRow objects. The copies are drawn as one plain draw: software rasterisers
// (SwiftShader) draw each instance of an instanced draw as a draw of its own.
constexpr const char* kInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aSlot;
uniform highp sampler2D uInstances;
uniform int uFirstInstance;
uniform mat4 uViewProj;
vec4 InstanceTexel(int k) {
  int i = uFirstInstance + int(aSlot);
  return texelFetch(uInstances, ivec2((i % 256) * 7 + k, i / 256), 0);
}
)";
constexpr const char* kShade = R"(
uniform vec3 uLightDir;    // the way the light travels, normalised
uniform vec3 uLightColor;  // colour times intensity
uniform float uAmbient;
uniform vec3 uSky;
uniform vec3 uCamPos;
uniform vec2 uFog;         // start and end distance
vec3 Shade(vec4 color, vec4 emission, vec3 n, vec3 world) {
  vec3 rgb = color.rgb;
  if (emission.a < 0.5) {
    if (dot(n, uCamPos - world) < 0.0) n = -n;  // both sides of thin things are lit
    float diffuse = max(dot(n, -uLightDir), 0.0);
    // A little more ambient light from above than from below, so faces away from the sun differ.
    vec3 ambient = uAmbient * (0.40 + 0.10 * n.y) * mix(vec3(1.0), uSky, 0.35);
    rgb = rgb * (ambient + 0.62 * diffuse * uLightColor);
  }
  rgb += emission.rgb;
  float d = distance(uCamPos, world);
  float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  // Thickening to the sky's own colour at the far end, so the ground's edge melts into the sky.
  return mix(rgb, uSky, fog * (0.85 + 0.15 * fog * fog * fog));
}
)";

// Flat faces under one directional light are lit alike all over: lit and fogged per vertex.
constexpr const char* kVertexLitMain = R"(
out vec4 vColor;
void main() {
  mat4 model = mat4(InstanceTexel(0), InstanceTexel(1), InstanceTexel(2), InstanceTexel(3));
  vec4 iColor = InstanceTexel(4);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(model) * (aNormal * InstanceTexel(6).xyz));
  vColor = vec4(Shade(iColor, InstanceTexel(5), n, world.xyz), iColor.a);
  gl_Position = uViewProj * world;
}
)";
constexpr const char* kVertexLitFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Round meshes: their normals turn across each face, so they are lit per pixel.
constexpr const char* kPixelLitMain = R"(
out vec3 vNormal;
out vec3 vWorld;
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
  mat4 model = mat4(InstanceTexel(0), InstanceTexel(1), InstanceTexel(2), InstanceTexel(3));
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(model) * (aNormal * InstanceTexel(6).xyz);
  vColor = InstanceTexel(4);
  vEmission = InstanceTexel(5);
  gl_Position = uViewProj * world;
}
)";
constexpr const char* kPixelLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
flat in vec4 vColor;
flat in vec4 vEmission;
out vec4 fragColor;
void main() { fragColor = vec4(Shade(vColor, vEmission, normalize(vNormal), vWorld), vColor.a); }
)";

enum Program { kVertexLit = 0, kPixelLit = 1 };
// Set once a frame in both programs.
enum FrameUniform { kViewProj, kLightDir, kLightColor, kAmbient, kSky, kCamPos, kFog, kFirstInstance, kInstances };
constexpr const char* kFrameUniformNames[] = {"uViewProj", "uLightDir", "uLightColor", "uAmbient", "uSky",
                                              "uCamPos",   "uFog",      "uFirstInstance", "uInstances"};
constexpr int kInstancesPerRow = 256;  // as the shaders' InstanceTexel reads them
constexpr int kTexelsPerInstance = 7;
constexpr GLenum kInstanceUnit = GL_TEXTURE1;  // the painter's textures use unit 0
// Copies of a mesh in one batch: as many as keep a batch within this many vertices.
constexpr size_t kBatchVertices = 8192;
constexpr size_t kMaxCopies = 64;

// The GPU meshes: the cube, each round mesh at each level of detail, the plane, the sprite quad.
constexpr int kLevels[] = {32, 16, 8};  // segments around, finest first
constexpr int kLevelCount = 3;
constexpr int kCubeMesh = 0, kPlaneMesh = 1 + 3 * kLevelCount, kQuadMesh = kPlaneMesh + 1;
int RoundMesh(PrimitiveMesh mesh, int segments) {
  const int round = mesh == PrimitiveMesh::Sphere ? 0 : mesh == PrimitiveMesh::Capsule ? 1 : 2;
  int level = 0;
  while (level + 1 < kLevelCount && kLevels[level + 1] >= segments) level++;
  return 1 + round * kLevelCount + level;
}
bool IsRound(PrimitiveMesh mesh) {
  return mesh == PrimitiveMesh::Sphere || mesh == PrimitiveMesh::Capsule || mesh == PrimitiveMesh::Cylinder;
}

// An item's key: what is drawn together and in which order (program, then faces, then mesh).
uint32_t Key(int program, bool cullBack, bool mirrored, int mesh) {
  return static_cast<uint32_t>(program) << 10 | static_cast<uint32_t>(cullBack) << 9 |
         static_cast<uint32_t>(mirrored && cullBack) << 8 | static_cast<uint32_t>(mesh);
}
int KeyProgram(uint32_t key) { return static_cast<int>(key >> 10); }
bool KeyCulls(uint32_t key) { return (key >> 9) & 1; }
bool KeyMirrored(uint32_t key) { return (key >> 8) & 1; }
int KeyMesh(uint32_t key) { return static_cast<int>(key & 0xff); }

// The six planes of the view (a x + b y + c z + d >= 0 inside), from the view-projection matrix.
struct Frustum {
  float planes[6][4];
  explicit Frustum(const Mat4& m) {
    for (int i = 0; i < 3; i++)
      for (int sign = 0; sign < 2; sign++) {
        float* p = planes[i * 2 + sign];
        for (int c = 0; c < 4; c++) p[c] = m.at(3, c) + (sign ? -m.at(i, c) : m.at(i, c));
        const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (length > 0)
          for (int c = 0; c < 4; c++) p[c] /= length;
      }
  }
  bool Outside(Vec3 centre, float radius) const {
    for (const float* p : planes)
      if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return true;
    return false;
  }
};

void Put(float out[4], Color c, float a) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = a;
}

}  // namespace

int Renderer::RoundSegments(float radiusPixels) {
  // A polygon of n sides strays from its circle by r (1 - cos(pi / n)).
  for (int level = kLevelCount - 1; level > 0; level--)
    if (radiusPixels * (1 - std::cos(3.14159265f / static_cast<float>(kLevels[level]))) <= 0.5f) return kLevels[level];
  return kLevels[0];
}

Renderer::~Renderer() { Release(); }

void Renderer::Release() {
  if (!gl::DeleteBuffers) return;
  for (GpuMesh& m : meshes_) {
    if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
    if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  if (instanceTexture_) gl::DeleteTextures(1, &instanceTexture_);
  instanceTexture_ = 0;
  instanceRows_ = 0;
  for (Shader& s : programs_) s.Release();
}

bool Renderer::Init(std::string* error) {
  const std::string inputs = kInputs, shade = kShade;
  if (!programs_[kVertexLit].Build((inputs + shade + kVertexLitMain).c_str(), kVertexLitFragment, error) ||
      !programs_[kPixelLit].Build((inputs + kPixelLitMain).c_str(), (shade + kPixelLitFragment).c_str(), error))
    return false;
  for (int p = 0; p < 2; p++) {
    for (int u = 0; u < kFrameUniforms; u++) uniforms_[p][u] = programs_[p].Uniform(kFrameUniformNames[u]);
    programs_[p].Use();
    gl::Uniform1i(uniforms_[p][kInstances], static_cast<GLint>(kInstanceUnit - GL_TEXTURE0));
  }
  gl::GenTextures(1, &instanceTexture_);
  gl::ActiveTexture(kInstanceUnit);
  gl::BindTexture(GL_TEXTURE_2D, instanceTexture_);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl::ActiveTexture(GL_TEXTURE0);

  std::vector<MeshData> data;
  data.push_back(MeshData::Cube());
  for (PrimitiveMesh round : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder})
    for (int segments : kLevels) data.push_back(MeshData::Build(round, segments));
  data.push_back(MeshData::Plane());
  data.push_back(MeshData::Quad());
  struct BatchVertex {
    MeshVertex vertex;
    float slot;
  };
  std::vector<BatchVertex> vertices;
  std::vector<uint32_t> indices;
  for (const MeshData& d : data) {
    GpuMesh m;
    m.copies = static_cast<int>(std::clamp(kBatchVertices / std::max<size_t>(d.vertices.size(), 1), size_t{1}, kMaxCopies));
    vertices.clear();
    indices.clear();
    for (int copy = 0; copy < m.copies; copy++) {
      const auto first = static_cast<uint32_t>(vertices.size());
      for (const MeshVertex& v : d.vertices) vertices.push_back({v, static_cast<float>(copy)});
      for (uint32_t i : d.indices) indices.push_back(first + i);
    }
    gl::GenVertexArrays(1, &m.vao);
    gl::BindVertexArray(m.vao);
    gl::GenBuffers(1, &m.vbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BatchVertex)), vertices.data(),
                   GL_STATIC_DRAW);
    gl::GenBuffers(1, &m.ibo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                            reinterpret_cast<const void*>(offsetof(BatchVertex, slot)));
    m.count = static_cast<int>(d.indices.size());
    m.boundsMin = d.boundsMin;
    m.boundsMax = d.boundsMax;
    meshes_.push_back(m);
  }
  gl::BindVertexArray(0);
  return true;
}

void Renderer::setState(int program, int mesh, int cull, int frontFace, RenderCounts& counts) {
  if (program != state_.program) {
    programs_[program].Use();
    state_.program = program;
    counts.stateChanges++;
  }
  if (mesh != state_.mesh) {
    gl::BindVertexArray(meshes_[mesh].vao);
    state_.mesh = mesh;
    counts.stateChanges++;
  }
  if (cull != state_.cull) {
    if (cull) {
      gl::Enable(GL_CULL_FACE);
    } else {
      gl::Disable(GL_CULL_FACE);
    }
    state_.cull = cull;
    counts.stateChanges++;
  }
  if (cull && frontFace != state_.frontFace) {
    gl::FrontFace(frontFace);
    state_.frontFace = frontFace;
    counts.stateChanges++;
  }
}

// Consecutive items of one key are one instanced draw; their instances lie in sorted_ in order.
void Renderer::drawItems(const std::vector<Item>& items, bool transparent, RenderCounts& counts) {
  size_t first = 0;
  const size_t base = transparent ? opaque_.size() : 0;
  while (first < items.size()) {
    size_t last = first + 1;
    while (last < items.size() && items[last].key == items[first].key) last++;
    const uint32_t key = items[first].key;
    // The view keeps the engine's axes (+z forward), so a face seen from its front is wound
    // clockwise on the screen; a mirrored object's are counter-clockwise.
    setState(KeyProgram(key), KeyMesh(key), KeyCulls(key) ? 1 : 0, KeyMirrored(key) ? GL_CCW : GL_CW, counts);
    const GpuMesh& m = meshes_[KeyMesh(key)];
    const int instances = static_cast<int>(last - first);
    for (int done = 0; done < instances; done += m.copies) {
      const int copies = std::min(m.copies, instances - done);
      gl::Uniform1i(uniforms_[KeyProgram(key)][kFirstInstance], static_cast<GLint>(base + first) + done);
      gl::DrawElements(GL_TRIANGLES, m.count * copies, GL_UNSIGNED_INT, nullptr);
      counts.draws++;
    }
    counts.instances += instances;
    counts.triangles += m.count / 3 * instances;
    first = last;
  }
}

void Renderer::Draw(Engine& engine, int width, int height) {
  RenderCounts counts;
  const RenderSettings& rs = engine.renderSettings();
  gl::Viewport(0, 0, width, height);
  gl::ClearColor(rs.skyColor.r, rs.skyColor.g, rs.skyColor.b, 1);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SceneView view;
  if (!SceneView::Of(engine, width, height, view)) {
    engine.profile().render = counts;
    return;
  }
  const Vec3 camPos = view.cameraPosition;
  const Vec3 camForward = view.cameraForward;
  const float fogStart = view.fogStart, fogEnd = view.fogEnd;
  const Frustum frustum(view.viewProjection);
  // Pixels per unit of size at a distance of one unit, for the level of detail.
  const float pixelsPerUnit =
      static_cast<float>(height) * 0.5f / std::tan(view.verticalFieldOfView * kDeg2Rad * 0.5f);
  for (int p = 0; p < 2; p++) {
    const int* u = uniforms_[p];
    programs_[p].Use();
    gl::UniformMatrix4fv(u[kViewProj], 1, GL_FALSE, view.viewProjection.m);
    gl::Uniform3f(u[kLightDir], view.lightDirection.x, view.lightDirection.y, view.lightDirection.z);
    gl::Uniform3f(u[kLightColor], view.lightColor.r, view.lightColor.g, view.lightColor.b);
    gl::Uniform1f(u[kAmbient], view.ambient);
    gl::Uniform3f(u[kSky], view.sky.r, view.sky.g, view.sky.b);
    gl::Uniform3f(u[kCamPos], camPos.x, camPos.y, camPos.z);
    gl::Uniform2f(u[kFog], fogStart, fogEnd);
  }
  state_ = State{};

  // What is in view, with its instance data.
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  for (const auto& object : engine.objects()) {
    if (!object->activeInHierarchy()) continue;
    Transform& t = object->transform();
    bool drawn = false;
    for (const auto& c : object->components()) {
      if (!c->enabled()) continue;
      WorldBounds* bounds;
      PrimitiveMesh primitive = PrimitiveMesh::Plane;
      int mesh;
      Color color, emission{0, 0, 0, 0};
      bool unlit = false;
      if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) {
        bounds = &mr->worldBounds;
        primitive = mr->primitive();
        mesh = primitive == PrimitiveMesh::Cube ? kCubeMesh : primitive == PrimitiveMesh::Plane ? kPlaneMesh : RoundMesh(primitive, kLevels[0]);
        color = mr->color;
        emission = mr->emission;
      } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get())) {
        bounds = &sr->worldBounds;
        mesh = kQuadMesh;
        color = sr->color;
        unlit = true;
      } else {
        continue;
      }
      drawn = true;
      const WorldBounds& b = bounds->Refresh(t, meshes_[mesh].boundsMin, meshes_[mesh].boundsMax);
      if (color.a <= 0 || frustum.Outside(b.center, b.radius)) continue;
      const Vec3 toCentre = b.center - camPos;
      const float distance = toCentre.length();
      const bool round = IsRound(primitive);
      // Per vertex only where the fog is the same all over the object: wholly before the fog
      // starts or wholly past its end; a face reaching into the fog is fogged per pixel.
      const bool evenFog = distance + b.radius <= fogStart || distance - b.radius >= fogEnd;
      if (round && distance > b.radius)
        mesh = RoundMesh(primitive, RoundSegments(b.radius * pixelsPerUnit / distance));
      const bool transparent = color.a < 1;
      // Closed meshes show only their front faces; planes, sprites and see-through things both.
      const bool cullBack = !transparent && mesh != kPlaneMesh && mesh != kQuadMesh;
      const Item item{Key(round || !evenFog ? kPixelLit : kVertexLit, cullBack, b.mirrored, mesh),
                      transparent ? Dot(toCentre, camForward) : distance,
                      static_cast<uint32_t>(instances_.size())};
      (transparent ? transparent_ : opaque_).push_back(item);
      Instance& in = instances_.emplace_back();
      std::memcpy(in.model, b.model.m, sizeof in.model);
      Put(in.color, color, color.a);
      Put(in.emission, emission, unlit ? 1.0f : 0.0f);
      Put(in.inverseScale, Color{b.inverseScale.x, b.inverseScale.y, b.inverseScale.z, 0}, 0);
    }
    if (drawn) t.hasChanged = false;  // every renderer of the object has read it
  }
  // Opaque: grouped, each group front to back; see-through: back to front.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.depth < b.depth; });
  std::stable_sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  sorted_.clear();
  for (const auto* list : {&opaque_, &transparent_})
    for (const Item& item : *list) sorted_.push_back(instances_[item.instance]);
  if (!sorted_.empty()) {
    // Whole rows of the instance texture; it grows when a frame has more rows than it.
    const int rows = static_cast<int>((sorted_.size() + kInstancesPerRow - 1) / kInstancesPerRow);
    sorted_.resize(static_cast<size_t>(rows) * kInstancesPerRow);
    gl::ActiveTexture(kInstanceUnit);
    gl::BindTexture(GL_TEXTURE_2D, instanceTexture_);
    if (rows > instanceRows_) {
      instanceRows_ = rows;
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kInstancesPerRow * kTexelsPerInstance, instanceRows_, 0, GL_RGBA,
                     GL_FLOAT, nullptr);
    }
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kInstancesPerRow * kTexelsPerInstance, rows, GL_RGBA, GL_FLOAT,
                      sorted_.data());
    gl::ActiveTexture(GL_TEXTURE0);
  }

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::CullFace(GL_BACK);
  gl::Disable(GL_BLEND);
  drawItems(opaque_, false, counts);
  if (!transparent_.empty()) {
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    counts.stateChanges += 2;
    drawItems(transparent_, true, counts);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
  }
  gl::Disable(GL_CULL_FACE);
  gl::BindVertexArray(0);
  engine.profile().render = counts;
}

}  // namespace fc
