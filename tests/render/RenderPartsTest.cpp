// The parts of engine/render that need no window: the font, the key names' buttons and the
// round meshes' level of detail.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlKeys.h"
#include "engine/ui/Widgets.h"

namespace fc {
namespace {

// ---------------------------------------------------------------- font

TEST(Font, TheShippedFontMeasuresText) {
  Font font;
  std::string error;
  ASSERT_TRUE(font.Load(DataPath("assets/fonts/DejaVuSans.ttf"), &error)) << error;
  const float hello = font.Measure("Hello", 24);
  EXPECT_GT(hello, 24);
  EXPECT_LT(hello, 24 * 5);
  EXPECT_GT(font.Measure("Hello World", 24), hello);
  // Twice the size gives about twice the width; the tenth of slack allows for widths that do not
  // scale exactly.
  EXPECT_NEAR(font.Measure("Hello", 48), 2 * hello, hello * 0.1f);
  const FontAtlas& atlas = font.Atlas(24);
  EXPECT_GT(atlas.width, 0);
  // The atlas holds one byte per pixel, with no padding at the ends of rows.
  EXPECT_EQ(atlas.bitmap.size(), static_cast<size_t>(atlas.width) * atlas.height);
  EXPECT_GT(Font::Glyph(atlas, 0x11F).advance, 0);  // ğ
  EXPECT_GT(Font::Glyph(atlas, 0x20BA).advance, 0);  // the lira sign
}

// Text too long for its box is drawn smaller until it fits: a long amount in a small panel.
TEST(Font, TextShrinksToFitItsBoxAndNoFurtherThanTheSmallestSize) {
  Font font;
  std::string error;
  ASSERT_TRUE(font.Load(DataPath("assets/fonts/DejaVuSans.ttf"), &error)) << error;
  struct Case {
    const char* text;
    float width, height, size, smallest;
    bool shrinks;
  } cases[] = {
      {"$ 12", 200, 60, 36, 9, false},             // fits as it is
      {"$ 1,234,567", 120, 60, 36, 9, true},       // one word wider than the box
      {"Buy the car for $ 1,234,567 now", 400, 40, 36, 9, true},  // wraps to lines too tall
      {"$ 1,234,567,890,123", 10, 60, 36, 9, true},  // cannot fit: the smallest size
      // Sizes from outside at a float's end, or made infinite by a canvas's scale: bounded steps.
      {"Welcome", 300, 80, 3.4e38f, 9, true},
      {"Welcome", 300, 80, std::numeric_limits<float>::infinity(), 9, true},
      {"Welcome", 3.4e38f, 3.4e38f, std::numeric_limits<float>::infinity(), 9, true},
  };
  for (const Case& c : cases) {
    std::vector<FontLine> lines;
    const float size = font.FitSize(c.text, c.width, c.height, c.size, c.smallest, lines);
    EXPECT_EQ(size < c.size, c.shrinks) << c.text;
    EXPECT_LE(size, Font::kLargestSize) << c.text;
    ASSERT_FALSE(lines.empty()) << c.text;
    float widest = 0;
    for (const FontLine& line : lines) widest = std::max(widest, line.width);
    if (size > c.smallest) {
      EXPECT_LE(widest, c.width) << c.text;
      EXPECT_LE(font.BlockHeight(lines.size(), size), c.height) << c.text;
      // And not smaller than it had to be: a tenth larger would not fit.
      if (c.shrinks && size < Font::kLargestSize) {
        std::vector<FontLine> larger;
        font.BreakLines(c.text, c.width, size / 0.9f, larger);
        float wider = 0;
        for (const FontLine& line : larger) wider = std::max(wider, line.width);
        EXPECT_TRUE(wider > c.width || font.BlockHeight(larger.size(), size / 0.9f) > c.height) << c.text;
      }
    } else {
      EXPECT_EQ(size, c.smallest) << c.text;
    }
  }
}

TEST(Font, AMissingFileIsRefusedWithItsName) {
  Font font;
  std::string error;
  EXPECT_FALSE(font.Load("/nonexistent/Nothing.ttf", &error));
  EXPECT_NE(error.find("/nonexistent/Nothing.ttf"), std::string::npos);
  EXPECT_FALSE(font.loaded());
}

TEST(Font, DecodesUtf8AndReplacesBadBytes) {
  const std::string text = "a\xC4\x9F\xE2\x82\xAC\xF0\x9F\x98\x80\xFF";  // a ğ € 😀 and a bad byte
  std::vector<unsigned> got;
  // The loop has no step of its own: NextCodepoint moves i past what it read, 1, 2, 3, 4 and 1
  // bytes here. It must advance on bad bytes too, or this would never end.
  for (size_t i = 0; i < text.size();) got.push_back(Font::NextCodepoint(text, i));
  EXPECT_EQ(got, (std::vector<unsigned>{'a', 0x11F, 0x20AC, 0x1F600, 0xFFFD}));
  const std::string cut = "\xE2\x82";
  size_t i = 0;
  // The first two bytes of a three-byte character, cut off by the end of the text, give a single
  // replacement character. Both are consumed, and i stops at the end, not beyond it.
  EXPECT_EQ(Font::NextCodepoint(cut, i), 0xFFFDu);
  EXPECT_EQ(i, cut.size());
}

// ---------------------------------------------------------------- level of detail

// A round mesh gets the fewest segments whose outline stays within half a pixel of the circle.
TEST(Renderer, RoundMeshesGetSegmentsByTheirSizeOnTheScreen) {
  struct Case {
    float radiusPixels;
    int segments;
  } cases[] = {{0, 8}, {6, 8}, {7, 16}, {26, 16}, {27, 32}, {2000, 32}};
  for (const Case& c : cases) EXPECT_EQ(Renderer::RoundSegments(c.radiusPixels), c.segments) << c.radiusPixels;
}

// ---------------------------------------------------------------- keys

TEST(SdlKeys, KeysGetTheGamesKeys) {
  EXPECT_EQ(KeyOf(SDL_SCANCODE_W), Key::W);
  EXPECT_EQ(KeyOf(SDL_SCANCODE_SPACE), Key::Space);
  EXPECT_EQ(KeyOf(SDL_SCANCODE_LSHIFT), Key::LeftShift);
  EXPECT_EQ(KeyOf(SDL_SCANCODE_ESCAPE), Key::Escape);
  EXPECT_EQ(KeyOf(SDL_SCANCODE_0), Key::Digit0);
  EXPECT_EQ(KeyOf(SDL_SCANCODE_1), Key::Digit1);
  EXPECT_EQ(KeyOf(SDL_SCANCODE_9), Key::Digit9);
  EXPECT_EQ(KeyOf(SDL_SCANCODE_F12), Key::F12);
  EXPECT_EQ(KeyOf(SDL_SCANCODE_UP), Key::Up);
  EXPECT_EQ(KeyOf(SDL_SCANCODE_CAPSLOCK), std::nullopt);
  // Every key of the game comes from some scan code.
  std::vector<bool> reached(kKeyCount);
  for (int code = 0; code < SDL_NUM_SCANCODES; code++)
    if (const std::optional<Key> k = KeyOf(static_cast<SDL_Scancode>(code))) reached[static_cast<size_t>(*k)] = true;
  for (size_t k = 0; k < kKeyCount; k++) EXPECT_TRUE(reached[k]) << KeyName(Key(k));
}

}  // namespace
}  // namespace fc
