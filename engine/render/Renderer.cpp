#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace fc {

namespace {

constexpr const char* kVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMat * aNormal;
  gl_Position = uViewProj * world;
}
)";

constexpr const char* kFragment = R"(in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDir;    // the way the light travels, normalised
uniform vec3 uLightColor;  // colour times intensity
uniform float uAmbient;
uniform vec3 uSky;
uniform int uUnlit;
uniform vec3 uCamPos;
uniform vec2 uFog;         // start and end distance
uniform vec3 uEmission;    // light of its own, added after the lighting
out vec4 fragColor;
void main() {
  vec3 rgb = uColor.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    if (dot(n, uCamPos - vWorld) < 0.0) n = -n;  // both sides of thin things are lit
    float diffuse = max(dot(n, -uLightDir), 0.0);
    // A little more ambient light from above than from below, so faces away from the sun differ.
    vec3 ambient = uAmbient * (0.40 + 0.10 * n.y) * mix(vec3(1.0), uSky, 0.35);
    rgb = rgb * (ambient + 0.62 * diffuse * uLightColor);
  }
  rgb += uEmission;
  float d = distance(uCamPos, vWorld);
  float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  // Thickening to the sky's own colour at the far end, so the ground's edge melts into the sky.
  rgb = mix(rgb, uSky, fog * (0.85 + 0.15 * fog * fog * fog));
  fragColor = vec4(rgb, uColor.a);
}
)";

// The normal matrix of rotation * scale: rotation * inverse scale (upper 3 x 3, column-major).
void NormalMatrix(Quat q, Vec3 s, float out[9]) {
  auto inv = [](float v) { return std::fabs(v) > 1e-6f ? 1.0f / v : 0.0f; };
  const Vec3 cx = q * Vec3{inv(s.x), 0, 0}, cy = q * Vec3{0, inv(s.y), 0}, cz = q * Vec3{0, 0, inv(s.z)};
  const float m[9] = {cx.x, cx.y, cx.z, cy.x, cy.y, cy.z, cz.x, cz.y, cz.z};
  std::copy(m, m + 9, out);
}

}  // namespace

Renderer::~Renderer() { Release(); }

void Renderer::Release() {
  if (!gl::DeleteBuffers) return;
  for (GpuMesh& m : meshes_) {
    if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
    if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
    m = GpuMesh{};
  }
  shader_.Release();
}

bool Renderer::Init(std::string* error) {
  if (!shader_.Build(kVertex, kFragment, error)) return false;
  uModel_ = shader_.Uniform("uModel");
  uViewProj_ = shader_.Uniform("uViewProj");
  uNormalMat_ = shader_.Uniform("uNormalMat");
  uColor_ = shader_.Uniform("uColor");
  uLightDir_ = shader_.Uniform("uLightDir");
  uLightColor_ = shader_.Uniform("uLightColor");
  uAmbient_ = shader_.Uniform("uAmbient");
  uSky_ = shader_.Uniform("uSky");
  uUnlit_ = shader_.Uniform("uUnlit");
  uCamPos_ = shader_.Uniform("uCamPos");
  uFog_ = shader_.Uniform("uFog");
  uEmission_ = shader_.Uniform("uEmission");

  for (int i = 0; i < 6; i++) {
    MeshData data = i < 5 ? MeshData::Build(static_cast<PrimitiveMesh>(i)) : MeshData::Quad();
    GpuMesh& m = meshes_[i];
    gl::GenVertexArrays(1, &m.vao);
    gl::BindVertexArray(m.vao);
    gl::GenBuffers(1, &m.vbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    gl::GenBuffers(1, &m.ibo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    m.count = static_cast<int>(data.indices.size());
  }
  gl::BindVertexArray(0);
  transparent_.reserve(256);
  return true;
}

void Renderer::drawItem(const Item& item, const Mat4& model, Vec3 scale) {
  const Transform& t = item.renderer->transform();
  float normal[9];
  NormalMatrix(t.rotation(), scale, normal);
  gl::UniformMatrix4fv(uModel_, 1, GL_FALSE, model.m);
  gl::UniformMatrix3fv(uNormalMat_, 1, GL_FALSE, normal);
  gl::Uniform4f(uColor_, item.color.r, item.color.g, item.color.b, item.color.a);
  gl::Uniform1i(uUnlit_, item.unlit ? 1 : 0);
  gl::Uniform3f(uEmission_, item.emission.r, item.emission.g, item.emission.b);
  const GpuMesh& m = meshes_[item.mesh];
  gl::BindVertexArray(m.vao);
  gl::DrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
}

void Renderer::Draw(Engine& engine, int width, int height) {
  const RenderSettings& rs = engine.renderSettings();
  gl::Viewport(0, 0, width, height);
  gl::ClearColor(rs.skyColor.r, rs.skyColor.g, rs.skyColor.b, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Camera* camera = Camera::Main(engine);
  if (!camera || width <= 0 || height <= 0) return;
  const Transform& ct = camera->transform();
  const Vec3 camPos = ct.position();
  const Vec3 camForward = ct.forward();
  const float nearPlane = std::max(camera->nearClipPlane, 0.001f);
  const float farPlane = std::max(camera->farClipPlane, nearPlane + 0.01f);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Mat4 viewProjection = Mat4::Perspective(camera->VerticalFieldOfView(aspect), aspect, nearPlane, farPlane) *
                    Mat4::View(camPos, ct.rotation());

  // The light: the first active Light, else the render settings.
  Vec3 lightDir = rs.lightDirection;
  Color lightColor = rs.lightColor;
  float intensity = 1;
  if (const Light* light = engine.FindObjectOfType<Light>()) {
    lightDir = light->transform().forward();
    lightColor = light->color;
    intensity = light->intensity;
  }
  lightDir = lightDir.normalized();
  if (lightDir.sqrLength() == 0) lightDir = Vec3::down();

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  shader_.Use();
  gl::UniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProjection.m);
  gl::Uniform3f(uLightDir_, lightDir.x, lightDir.y, lightDir.z);
  gl::Uniform3f(uLightColor_, lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity);
  gl::Uniform1f(uAmbient_, rs.ambientIntensity);
  gl::Uniform3f(uSky_, rs.skyColor.r, rs.skyColor.g, rs.skyColor.b);
  gl::Uniform3f(uCamPos_, camPos.x, camPos.y, camPos.z);
  const float fogEnd = rs.fogEndDistance > 0 ? std::min(rs.fogEndDistance, farPlane) : farPlane;
  const float fogStart = rs.fogStartDistance > 0 ? std::min(rs.fogStartDistance, fogEnd) : fogEnd * 0.25f;
  gl::Uniform2f(uFog_, fogStart, fogEnd);

  transparent_.clear();
  for (const auto& object : engine.objects()) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& c : object->components()) {
      if (!c->enabled()) continue;
      Item item{c.get(), -1, {}, {0, 0, 0, 0}, false, 0};
      if (const auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
        item.mesh = static_cast<int>(mr->primitive());
        item.color = mr->color;
        item.emission = mr->emission;
      } else if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
        item.mesh = 5;
        item.color = sr->color;
        item.unlit = true;
      } else {
        continue;
      }
      if (item.color.a <= 0) continue;
      const Transform& t = object->transform();
      if (item.color.a < 1) {
        item.depth = Dot(t.position() - camPos, camForward);
        transparent_.push_back(item);
        continue;
      }
      const Vec3 scale = t.lossyScale();
      drawItem(item, Mat4::TRS(t.position(), t.rotation(), scale), scale);
    }
  }
  if (!transparent_.empty()) {
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    for (const Item& item : transparent_) {
      const Transform& t = item.renderer->transform();
      const Vec3 scale = t.lossyScale();
      drawItem(item, Mat4::TRS(t.position(), t.rotation(), scale), scale);
    }
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
  }
  gl::BindVertexArray(0);
}

}  // namespace fc
