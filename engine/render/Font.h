// A TrueType font (stb_truetype) packed into one glyph atlas per pixel size, on first use.
// Covers printable ASCII, Latin-1, Latin Extended-A (Turkish, Polish, ...), general punctuation
// and the euro and lira signs. CPU only: the painter uploads an atlas's bitmap to a texture.
//
// Depends on stb.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

struct FontGlyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad from the pen on the baseline, pixels, y down
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas, 0..1
  float advance = 0;
};

// One line of broken text: the bytes [begin, end) of the text and their width in pixels.
struct FontLine {
  size_t begin = 0, end = 0;
  float width = 0;
};

struct FontAtlas {
  int pixelSize = 0;
  int width = 0, height = 0;
  std::vector<unsigned char> bitmap;  // width * height coverage values, top row first
  float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
  std::vector<FontGlyph> glyphs;               // one per covered code point, in range order
  mutable unsigned texture = 0;                // set by whoever uploads the bitmap
  mutable bool uploaded = false;
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads a .ttf file. False, with a reason, if it cannot be read or is no font.
  bool Load(const std::string& path, std::string* error);
  bool loaded() const { return !data_.empty(); }

  // The atlas for an em size in pixels (rounded, 4..160), packed on first use.
  const FontAtlas& Atlas(float pixelSize);
  // The glyph of a code point in an atlas; a code point the font does not cover gives '?'.
  static const FontGlyph& Glyph(const FontAtlas& atlas, unsigned codepoint);
  // Width in pixels of a line of UTF-8 text.
  float Measure(std::string_view utf8, float pixelSize);
  // Breaks text into `lines` at newlines and before a word that would pass `width` (a word wider
  // than that stays whole, on a line of its own).
  void BreakLines(std::string_view utf8, float width, float pixelSize, std::vector<FontLine>& lines);
  // Height in pixels of a block of that many lines.
  float BlockHeight(size_t lineCount, float pixelSize);
  // The largest size, up to pixelSize, at which the text broken into `lines` fits a box of
  // width x height (no line wider, the block no taller), but no smaller than minimumSize, where
  // it may still overflow, nor larger than kLargestSize. `lines` holds the lines at the size returned.
  static constexpr float kLargestSize = 16384;  // pixels: the largest screen's side
  float FitSize(std::string_view utf8, float width, float height, float pixelSize, float minimumSize,
                std::vector<FontLine>& lines);

  // Reads the next code point of UTF-8 text at `i` and moves `i` past it (bad bytes give U+FFFD).
  static unsigned NextCodepoint(std::string_view text, size_t& i);
  // All atlases made so far (so that their textures can be released).
  const std::map<int, std::unique_ptr<FontAtlas>>& atlases() const { return atlases_; }

 private:
  struct Info;
  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
  std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace fc
