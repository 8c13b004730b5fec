/*
 * Turns a TrueType file into glyph bitmaps and lays out UTF-8 text with them. Load keeps the
 * file's bytes; Atlas packs the covered code points at one whole pixel size and caches the result,
 * and the measuring methods read advances from it, scaled to the exact size asked for. FitSize
 * calls BreakLines, which calls Measure, so one layout may pack several atlases. A new Load drops
 * them all, which ends the references Atlas gave out.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace fc {

namespace {

struct Range {
  unsigned first, count;
};
// The code points every atlas covers, in order.
constexpr Range kRanges[] = {
    {32, 95},      // printable ASCII
    {160, 224},    // Latin-1 supplement and Latin Extended-A
    {0x2010, 24},  // dashes, quotes, bullet, ellipsis
    {0x20AC, 1},   // euro sign
    {0x20BA, 1},   // Turkish lira sign
};
// Must equal the sum of the counts in kRanges (345): it sizes both the glyph list and the buffer
// the packer fills range by range.
constexpr int kGlyphCount = 95 + 224 + 24 + 1 + 1;

// A glyph's place is its range's start plus its offset in the range: '?' (63) gives 31, and U+20AC
// gives 95 + 224 + 24 = 343. Anything outside gives -1.
int GlyphIndex(unsigned cp) {
  int base = 0;
  for (const Range& r : kRanges) {
    if (cp >= r.first && cp < r.first + r.count) return base + static_cast<int>(cp - r.first);
    base += static_cast<int>(r.count);
  }
  return -1;
}

}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
};

Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read the font " + path;
    return false;
  }
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto info = std::make_unique<Info>();
  if (data.empty() || !stbtt_InitFont(&info->font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    if (error) *error = path + " is not a TrueType font";
    return false;
  }
  // stb's font info points into these bytes. Moving the vector hands over the same storage, so the
  // pointer stays good; a copy would break it. A failed load returns before this and leaves the
  // former font in place.
  data_ = std::move(data);
  info_ = std::move(info);
  atlases_.clear();
  return true;
}

const FontAtlas& Font::Atlas(float pixelSize) {
  // Atlases are keyed by whole pixels, so 15.6 and 16.4 share atlas 16; 200 gets atlas 160, and
  // callers stretch it by 200 / 160 = 1.25.
  const int size = pixelSize >= 4 ? static_cast<int>(std::lround(std::min(pixelSize, 160.0f))) : 4;
  auto it = atlases_.find(size);
  if (it != atlases_.end()) return *it->second;

  auto atlas = std::make_unique<FontAtlas>();
  atlas->pixelSize = size;
  atlas->glyphs.resize(kGlyphCount);
  if (info_) {
    const float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(size));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &asc, &desc, &gap);
    atlas->ascent = asc * scale;
    atlas->descent = desc * scale;
    atlas->lineGap = gap * scale;

    // Grow the bitmap until every glyph fits.
    std::vector<stbtt_packedchar> packed(kGlyphCount);
    for (int side = 128;; side *= 2) {
      const int w = side, h = side;
      atlas->bitmap.assign(static_cast<size_t>(w) * h, 0);
      stbtt_pack_context pc;
      if (!stbtt_PackBegin(&pc, atlas->bitmap.data(), w, h, 0, 1, nullptr)) break;
      stbtt_pack_range ranges[std::size(kRanges)];
      int offset = 0;
      for (size_t i = 0; i < std::size(kRanges); i++) {
        ranges[i] = {};
        // STBTT_POINT_SIZE asks stb to scale by the em, as `scale` above does; a bare number would
        // scale by ascent to descent and disagree with the metrics.
        ranges[i].font_size = STBTT_POINT_SIZE(static_cast<float>(size));
        ranges[i].first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        ranges[i].num_chars = static_cast<int>(kRanges[i].count);
        ranges[i].chardata_for_range = packed.data() + offset;
        offset += static_cast<int>(kRanges[i].count);
      }
      const int ok = stbtt_PackFontRanges(&pc, data_.data(), 0, ranges, static_cast<int>(std::size(kRanges)));
      stbtt_PackEnd(&pc);
      // The sides tried run 128, 256, ... 4096; the last is taken even if some glyphs did not fit.
      if (ok || side >= 4096) {
        atlas->width = w;
        atlas->height = h;
        break;
      }
    }
    for (int i = 0; i < kGlyphCount; i++) {
      const stbtt_packedchar& p = packed[i];
      FontGlyph& g = atlas->glyphs[i];
      g.x0 = p.xoff;
      g.y0 = p.yoff;
      g.x1 = p.xoff2;
      g.y1 = p.yoff2;
      g.u0 = p.x0 / static_cast<float>(atlas->width);
      g.v0 = p.y0 / static_cast<float>(atlas->height);
      g.u1 = p.x1 / static_cast<float>(atlas->width);
      g.v1 = p.y1 / static_cast<float>(atlas->height);
      g.advance = p.xadvance;
    }
  }
  const FontAtlas& ref = *atlas;
  atlases_[size] = std::move(atlas);
  return ref;
}

const FontGlyph& Font::Glyph(const FontAtlas& atlas, unsigned codepoint) {
  int i = GlyphIndex(codepoint);
  // '?' is in the first range, so this second lookup cannot fail; U+FFFD from broken UTF-8 ends
  // here too.
  if (i < 0) i = GlyphIndex('?');
  return atlas.glyphs[static_cast<size_t>(i)];
}

float Font::Measure(std::string_view utf8, float pixelSize) {
  const FontAtlas& atlas = Atlas(pixelSize);
  const float k = pixelSize / static_cast<float>(atlas.pixelSize);
  float w = 0;
  for (size_t i = 0; i < utf8.size();) w += Glyph(atlas, NextCodepoint(utf8, i)).advance;
  return w * k;
}

void Font::BreakLines(std::string_view text, float maxWidth, float pixelSize, std::vector<FontLine>& lines) {
  lines.clear();
  size_t lineBegin = 0;
  while (lineBegin <= text.size()) {
    size_t newline = text.find('\n', lineBegin);
    if (newline == std::string_view::npos) newline = text.size();
    size_t begin = lineBegin;
    while (true) {
      // Grow the line word by word.
      size_t end = begin, lastFit = begin;
      float fitWidth = 0;
      while (end < newline) {
        size_t next = text.find(' ', end + 1);
        if (next == std::string_view::npos || next > newline) next = newline;
        const float w = Measure(text.substr(begin, next - begin), pixelSize);
        // The first word is taken whatever its width, so each line makes progress. With room for
        // five equally wide characters, "aa bb cc" gives bytes [0, 5) and [6, 8); the space
        // between belongs to neither.
        if (w > maxWidth && lastFit > begin) break;
        lastFit = next;
        fitWidth = w;
        end = next;
      }
      if (lastFit == begin) lastFit = newline;  // an empty line
      lines.push_back({begin, lastFit, fitWidth});
      begin = lastFit;
      while (begin < newline && text[begin] == ' ') begin++;
      if (begin >= newline) break;
    }
    lineBegin = newline + 1;
    if (newline == text.size()) break;
  }
}

float Font::BlockHeight(size_t lineCount, float pixelSize) {
  if (lineCount == 0) return 0;
  const FontAtlas& atlas = Atlas(pixelSize);
  const float k = pixelSize / static_cast<float>(atlas.pixelSize);
  // descent is negative, so subtracting it adds. With ascent 12, descent -4 and gap 2, three lines
  // take 2 * 18 + 16 = 52: no gap follows the last.
  const float lineHeight = (atlas.ascent - atlas.descent + atlas.lineGap) * k;
  return lineHeight * static_cast<float>(lineCount - 1) + (atlas.ascent - atlas.descent) * k;
}

float Font::FitSize(std::string_view text, float width, float height, float pixelSize, float minimumSize,
                    std::vector<FontLine>& lines) {
  // Bounded steps whatever the sizes given (a field may say 3.4e38, a scale make it infinite): from
  // at most kLargestSize down by a tenth (or a pixel) a step to the least, at most about 80 steps.
  const float least = minimumSize > 0 ? std::min(minimumSize, kLargestSize) : 1;
  float size = pixelSize >= least ? std::min(pixelSize, kLargestSize) : least;
  for (;;) {
    BreakLines(text, width, size, lines);
    float widest = 0;
    for (const FontLine& line : lines) widest = std::max(widest, line.width);
    if ((widest <= width && BlockHeight(lines.size(), size) <= height) || size <= least) return size;
    // A tenth smaller each time; the atlases are rounded to whole pixels anyway.
    size = std::max(least, std::min(size * 0.9f, size - 1));
  }
}

unsigned Font::NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(s[at]); };
  const unsigned c = byte(i);
  const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra == 0) {
    i++;
    return c;
  }
  if (extra < 0) {
    i++;
    return 0xFFFD;
  }
  if (i + static_cast<size_t>(extra) >= s.size()) {
    i = s.size();
    return 0xFFFD;
  }
  // The lead byte keeps 5, 4 or 3 payload bits. E2 82 AC builds up as 2, then 0x82, then 0x20AC,
  // the euro sign.
  unsigned cp = c & (0x3Fu >> extra);
  for (int k = 1; k <= extra; k++) {
    const unsigned b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Stops at the offending byte without eating it: C3 41 gives U+FFFD, then 'A'.
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace fc
