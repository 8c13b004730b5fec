// Draws 2D shapes and text over the scene in screen pixels (origin at the bottom-left corner):
// rectangles, rounded rectangles, circles, textured quads and text, batched into few draw calls:
// each vertex says how it is shaded, so a draw call ends only where the texture changes (solid
// shapes join whichever texture's batch they come in). A software rasteriser pays for every draw
// of the frame as a change of state in each screen tile it touches. A layer's vertices go to the
// GPU once, at End, and its draws are ranges of that one upload: an update of a buffer that a
// draw of the frame already reads would split the GPU's render pass (WebGL on Vulkan does so).
// Needs a current OpenGL 3.3 (or OpenGL ES 3.0) context.
//
// Depends on engine/core, OpenGL.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Profile.h"
#include "engine/render/Font.h"
#include "engine/render/Shader.h"

namespace fc {

struct Rect2 {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

enum class TextAlign { Left, Center, Right };

class Painter {
 public:
  Painter() = default;
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  bool Init(std::string* error);
  void Release();

  // Starts a layer of drawing over a screen of that size in pixels (the framebuffer may have
  // more pixels on a high-density display: everything is scaled to it). Text is rasterised at
  // the framebuffer's pixels per screen pixel, so it stays sharp at a phone's ratio of 2 or 3.
  void Begin(float screenWidth, float screenHeight, float pixelRatio = 1);
  // Draws the layer over what the framebuffer holds.
  void End();

  void Rect(Rect2 r, Color c);
  void RoundedRect(Rect2 r, float radius, Color c);
  void Circle(Vec2 centre, float radius, Color c);
  void Ring(Vec2 centre, float radius, float thickness, Color c);
  void Triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
  // A quad with an RGBA texture.
  void Image(unsigned texture, Rect2 r, Color tint, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

  // Text in a rectangle: wrapped at word breaks to its width, lines centred horizontally as
  // `align` says, and the block centred vertically. Newlines break lines. Text that would not
  // fit is drawn smaller until it does (down to kSmallestText).
  void Text(Font& font, std::string_view utf8, Rect2 r, float pixelSize, Color c, TextAlign align = TextAlign::Center);
  // One line with its baseline's left end at (x, y).
  void TextLine(Font& font, std::string_view utf8, float x, float y, float pixelSize, Color c);

  // Makes an RGBA texture of width x height pixels (top row first); 0 on failure.
  static unsigned MakeTexture(const unsigned char* rgba, int width, int height);
  static void FreeTexture(unsigned texture);
  static void FreeFontTextures(const Font& font);

  static constexpr float kSmallestText = 9;

  // What the last layer drew: draw calls, triangles, changes of texture.
  const RenderCounts& counts() const { return counts_; }

 private:
  float pixelRatio_ = 1;  // framebuffer pixels per screen pixel
  enum Mode { kSolid = 0, kGlyph = 1, kTexture = 2 };
  struct Vertex {
    float x, y, u, v, r, g, b, a;
    float mode;  // a Mode
  };
  // The layer's vertices from `first` to the next batch's first, drawn in one call.
  struct Batch {
    unsigned texture;  // 0 while it has only solid shapes
    size_t first;
  };
  // What is drawn next is drawn so: in the last batch unless it has another texture.
  void use(Mode mode, unsigned texture);
  void dropEmptyBatches();
  void vertex(float x, float y, float u, float v, Color c) {
    vertices_.push_back({x, y, u, v, c.r, c.g, c.b, c.a, static_cast<float>(mode_)});
  }
  void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c);
  void upload(const FontAtlas& atlas);

  Shader shader_;
  unsigned vao_ = 0, vbo_ = 0;
  int uProj_ = -1, uTex_ = -1;
  Mode mode_ = kSolid;  // of the vertices added next
  float screenWidth_ = 1, screenHeight_ = 1;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<FontLine> lines_;
  RenderCounts counts_;
};

}  // namespace fc
