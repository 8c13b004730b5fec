/*
 * Batches flat shapes, images and text into one vertex list and draws it with a single shader.
 * Between Begin and End the drawing calls append triangles: use() picks or opens the batch, and
 * quad and vertex fill it. End uploads the list once and draws batch by batch, in call order, so
 * later shapes cover earlier ones. Vertical coordinates count up from the bottom. Init must
 * succeed before End draws, and a texture named in a batch must live until End, since only its
 * name is kept.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GL.h"
#include "engine/scene/Mat4.h"

namespace fc {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = aMode;
  gl_Position = uProj * vec4(aPosition, 0.0, 1.0);
}
)";

// The mode travels with each vertex, so solid shapes, glyphs and images can share one draw; the
// tests sit halfway between the whole values 0, 1 and 2.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vMode;  // 0 solid, 1 glyph coverage in red, 2 RGBA texture
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  if (vMode > 1.5) fragColor = vColor * texture(uTex, vUv);
  else if (vMode > 0.5) fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
  else fragColor = vColor;
}
)";

constexpr float kPi = 3.14159265358979f;
// Room kept from frame to frame, so that a layer's drawing allocates nothing.
constexpr size_t kReservedVertices = 1 << 16;
constexpr size_t kReservedBatches = 256;

// Compared as a float first: a radius from a rectangle anchored at a float's end is infinite, and
// casting that to an int is undefined.
int Segments(float radius) {
  // 0.8 segments per pixel of radius, kept within 12..64: radius 40 gives 32, and 80 or more gives
  // 64. A NaN fails both tests and gives 12.
  const float n = radius * 0.8f;
  return n >= 64 ? 64 : n > 12 ? static_cast<int>(n) : 12;
}

unsigned NewTexture(GLint internalFormat, GLenum format, int width, int height, const unsigned char* pixels) {
  unsigned t = 0;
  gl::GenTextures(1, &t);
  gl::BindTexture(GL_TEXTURE_2D, t);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  // No mipmaps are made, and GL's default minifying filter needs them: without this line the
  // texture would be incomplete and its image would not show.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

Painter::~Painter() { Release(); }

void Painter::Release() {
  // The pointers are null until GL is loaded, and then there is nothing to free. The names are
  // zeroed below because the destructor calls this again after an explicit Release.
  if (!gl::DeleteBuffers) return;
  if (vbo_) gl::DeleteBuffers(1, &vbo_);
  if (vao_) gl::DeleteVertexArrays(1, &vao_);
  vbo_ = vao_ = 0;
  shader_.Release();
}

bool Painter::Init(std::string* error) {
  if (!shader_.Build(kVertex, kFragment, error)) return false;
  uProj_ = shader_.Uniform("uProj");
  uTex_ = shader_.Uniform("uTex");
  gl::GenVertexArrays(1, &vao_);
  gl::BindVertexArray(vao_);
  gl::GenBuffers(1, &vbo_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::EnableVertexAttribArray(0);
  // Each pointer call records the buffer bound at that moment, hence vbo_ first. Counted in
  // floats, position starts at 0, uv at 2, colour at 4 and mode at 8, matching the shader's
  // locations 0 to 3.
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(2 * sizeof(float)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(4 * sizeof(float)));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(8 * sizeof(float)));
  gl::BindVertexArray(0);
  vertices_.reserve(kReservedVertices);
  batches_.reserve(kReservedBatches);
  lines_.reserve(64);
  return true;
}

void Painter::Begin(float screenWidth, float screenHeight, float pixelRatio) {
  pixelRatio_ = pixelRatio > 0 ? pixelRatio : 1;
  screenWidth_ = std::max(screenWidth, 1.0f);
  screenHeight_ = std::max(screenHeight, 1.0f);
  vertices_.clear();
  batches_.clear();
}

void Painter::End() {
  // Reset before the early return, so an empty layer reports no draws.
  counts_ = RenderCounts{};
  dropEmptyBatches();
  if (vertices_.empty()) return;
  gl::Disable(GL_DEPTH_TEST);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  // Alpha has its own factors so that it adds up as coverage: 0.5 drawn over an opaque 1 gives 0.5
  // + 1 * 0.5 = 1. With GL_SRC_ALPHA it would give 0.75 and leave the target partly see-through.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_.Use();
  const Mat4 proj = Mat4::Ortho(screenWidth_, screenHeight_);
  gl::UniformMatrix4fv(uProj_, 1, GL_FALSE, proj.m);
  gl::Uniform1i(uTex_, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // A fresh store each layer (orphaning): the upload never waits for the last frame's draws.
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
  // Starts at 0 whatever is bound, as uploads since the last layer may have changed the binding;
  // the first textured batch thus binds its own.
  unsigned texture = 0;
  for (size_t i = 0; i < batches_.size(); i++) {
    const Batch& batch = batches_[i];
    const size_t end = i + 1 < batches_.size() ? batches_[i + 1].first : vertices_.size();
    if (batch.texture != texture && batch.texture != 0) gl::BindTexture(GL_TEXTURE_2D, texture = batch.texture);
    gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(end - batch.first));
    counts_.draws++;
    counts_.stateChanges++;  // the first: the program and its blending; then a texture
    counts_.triangles += static_cast<int>((end - batch.first) / 3);
  }
  gl::BindVertexArray(0);
  // Depth testing and culling stay off; whoever draws next must turn on what it needs.
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
}

// A batch that got no vertices (a shape too small to draw) is left out.
void Painter::dropEmptyBatches() {
  while (!batches_.empty() && batches_.back().first == vertices_.size()) batches_.pop_back();
}

// Has to come before a shape's vertices, as a new batch starts at the present end of the list. A
// rectangle, text from texture 5, another rectangle and an image from texture 7 make two batches:
// the text gives the first batch its texture, the second rectangle joins it, and the image opens
// the next.
void Painter::use(Mode mode, unsigned texture) {
  mode_ = mode;
  dropEmptyBatches();
  if (!batches_.empty()) {
    Batch& last = batches_.back();
    if (mode == kSolid || last.texture == texture) return;
    if (last.texture == 0) {  // solid shapes only so far: they draw with any texture bound
      last.texture = texture;
      return;
    }
  }
  batches_.push_back({mode == kSolid ? 0 : texture, vertices_.size()});
}

void Painter::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
  vertex(x0, y0, u0, v0, c);
  vertex(x1, y0, u1, v0, c);
  vertex(x1, y1, u1, v1, c);
  vertex(x0, y0, u0, v0, c);
  vertex(x1, y1, u1, v1, c);
  vertex(x0, y1, u0, v1, c);
}

void Painter::Rect(Rect2 r, Color c) {
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  use(kSolid, 0);
  quad(r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 0, 0, c);
}

void Painter::Triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
  use(kSolid, 0);
  vertex(a.x, a.y, 0, 0, color);
  vertex(b.x, b.y, 0, 0, color);
  vertex(c.x, c.y, 0, 0, color);
}

void Painter::Circle(Vec2 centre, float radius, Color c) {
  if (radius <= 0 || c.a <= 0) return;
  use(kSolid, 0);
  const int n = Segments(radius);
  for (int i = 0; i < n; i++) {
    const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    // The same expression as the next segment's a0, so neighbouring triangles meet exactly.
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
    Triangle(centre, {centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)},
             {centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)}, c);
  }
}

void Painter::Ring(Vec2 centre, float radius, float thickness, Color c) {
  if (radius <= 0 || thickness <= 0 || c.a <= 0) return;
  use(kSolid, 0);
  const int n = Segments(radius);
  // The ring grows inward from radius; a thickness of radius or more leaves no hole.
  const float inner = std::max(radius - thickness, 0.0f);
  for (int i = 0; i < n; i++) {
    const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
    const Vec2 o0{std::cos(a0), std::sin(a0)}, o1{std::cos(a1), std::sin(a1)};
    const Vec2 p0 = centre + o0 * radius, p1 = centre + o1 * radius, q0 = centre + o0 * inner, q1 = centre + o1 * inner;
    Triangle(q0, p0, p1, c);
    Triangle(q0, p1, q1, c);
  }
}

void Painter::RoundedRect(Rect2 r, float radius, Color c) {
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  // At most half the shorter side: 100 x 20 with radius 50 gets 10, a pill whose side columns are
  // empty.
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  if (radius < 1) return Rect(r, c);
  use(kSolid, 0);
  // The middle column, the two side columns, and a quarter disc in each corner.
  quad(r.x + radius, r.y, r.x + r.w - radius, r.y + r.h, 0, 0, 0, 0, c);
  quad(r.x, r.y + radius, r.x + radius, r.y + r.h - radius, 0, 0, 0, 0, c);
  quad(r.x + r.w - radius, r.y + radius, r.x + r.w, r.y + r.h - radius, 0, 0, 0, 0, c);
  // Counter-clockwise from the top right, so that corner k's quarter starts at k * 90 degrees.
  const Vec2 corners[4] = {{r.x + r.w - radius, r.y + r.h - radius},
                           {r.x + radius, r.y + r.h - radius},
                           {r.x + radius, r.y + radius},
                           {r.x + r.w - radius, r.y + radius}};
  const int n = std::max(Segments(radius) / 4, 3);
  for (int k = 0; k < 4; k++)
    for (int i = 0; i < n; i++) {
      const float a0 = kPi / 2 * (static_cast<float>(k) + static_cast<float>(i) / static_cast<float>(n));
      const float a1 = kPi / 2 * (static_cast<float>(k) + static_cast<float>(i + 1) / static_cast<float>(n));
      const Vec2 o = corners[k];
      Triangle(o, {o.x + radius * std::cos(a0), o.y + radius * std::sin(a0)},
               {o.x + radius * std::cos(a1), o.y + radius * std::sin(a1)}, c);
    }
}

void Painter::Image(unsigned texture, Rect2 r, Color tint, float u0, float v0, float u1, float v1) {
  if (!texture || r.w <= 0 || r.h <= 0) return;
  use(kTexture, texture);
  // Textures keep their top row first, the screen counts up from the bottom.
  quad(r.x, r.y, r.x + r.w, r.y + r.h, u0, v1, u1, v0, tint);
}

void Painter::upload(const FontAtlas& atlas) {
  if (atlas.uploaded) return;
  // The fields are mutable, so a const atlas can note its texture; FreeFontTextures clears the
  // mark, and the next text uploads again.
  atlas.uploaded = true;
  atlas.texture = NewTexture(GL_R8, GL_RED, atlas.width, atlas.height, atlas.bitmap.data());
}

void Painter::TextLine(Font& font, std::string_view utf8, float x, float y, float pixelSize, Color c) {
  if (utf8.empty() || c.a <= 0 || !font.loaded()) return;
  // Glyphs come at framebuffer size: 16 at ratio 2 uses atlas 32, and k = 0.5 brings it back to
  // screen units.
  const FontAtlas& atlas = font.Atlas(pixelSize * pixelRatio_);
  upload(atlas);
  use(kGlyph, atlas.texture);
  const float k = pixelSize / static_cast<float>(atlas.pixelSize);  // atlas pixels to screen pixels
  // On whole framebuffer pixels.
  float pen = std::round(x * pixelRatio_) / pixelRatio_;
  const float base = std::round(y * pixelRatio_) / pixelRatio_;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned cp = Font::NextCodepoint(utf8, i);
    const FontGlyph& g = Font::Glyph(atlas, cp);
    // Glyph y runs down from the baseline and the screen's runs up, hence the subtraction and the
    // swapped v. A glyph without width, such as a space, only moves the pen.
    if (g.x1 > g.x0) quad(pen + g.x0 * k, base - g.y1 * k, pen + g.x1 * k, base - g.y0 * k, g.u0, g.v1, g.u1, g.v0, c);
    pen += g.advance * k;
  }
}

void Painter::Text(Font& font, std::string_view text, Rect2 r, float pixelSize, Color c, TextAlign align) {
  if (text.empty() || c.a <= 0 || !font.loaded() || pixelSize <= 0) return;
  // Shrunk to fit, as a long amount in a small panel must stay whole; not below a readable size.
  const float minimum = std::min(pixelSize, kSmallestText);
  pixelSize = font.FitSize(text, r.w, r.h, pixelSize, minimum, lines_);
  const FontAtlas& atlas = font.Atlas(pixelSize);
  const float k = pixelSize / static_cast<float>(atlas.pixelSize);
  const float ascent = atlas.ascent * k;
  const float lineHeight = (atlas.ascent - atlas.descent + atlas.lineGap) * k;
  const float blockHeight = font.BlockHeight(lines_.size(), pixelSize);
  // Centre plus half the block is its top; the first baseline lies one ascent lower. Box 100 high
  // at 0, block 40, ascent 12: 50 + 20 - 12 = 58.
  float baseline = r.y + r.h / 2 + blockHeight / 2 - ascent;
  for (const FontLine& line : lines_) {
    float x = r.x;
    if (align == TextAlign::Center) x = r.x + (r.w - line.width) / 2;
    if (align == TextAlign::Right) x = r.x + r.w - line.width;
    TextLine(font, text.substr(line.begin, line.end - line.begin), x, baseline, pixelSize, c);
    baseline -= lineHeight;
  }
}

unsigned Painter::MakeTexture(const unsigned char* rgba, int width, int height) {
  // 0 means no texture, which Image skips and FreeTexture ignores. Any other name is the caller's
  // to free.
  if (!rgba || width <= 0 || height <= 0) return 0;
  return NewTexture(GL_RGBA8, GL_RGBA, width, height, rgba);
}

void Painter::FreeTexture(unsigned texture) {
  if (texture && gl::DeleteTextures) gl::DeleteTextures(1, &texture);
}

// The texture names are kept in the atlases, so this has to run before Font::Load clears them or
// the font is destroyed.
void Painter::FreeFontTextures(const Font& font) {
  for (const auto& [size, atlas] : font.atlases())
    if (atlas->uploaded) {
      FreeTexture(atlas->texture);
      atlas->texture = 0;
      atlas->uploaded = false;
    }
}

}  // namespace fc
