/*
 * Turns each message into printable UTF-8 before it is stored, so the stored line and its echo are
 * the same text. Utf8Length decides whether the bytes at a position form a valid character, and
 * PrintableText copies or escapes them accordingly.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace fc {

namespace {

// The length of the UTF-8 sequence that starts at `i`, or 0 when none does (a stray byte, an
// overlong form, a surrogate, past U+10FFFF, or cut short).
size_t Utf8Length(std::string_view s, size_t i) {
  // Past the end this gives 0, which no range in follows() accepts, so a sequence cut short fails
  // without reading outside the text.
  auto at = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
  auto follows = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xbf) { return at(k) >= lo && at(k) <= hi; };
  const unsigned c = at(0);
  if (c < 0x80) return 1;
  if (c >= 0xc2 && c <= 0xdf) return follows(1) ? 2 : 0;
  if (c >= 0xe0 && c <= 0xef) {
    // After e0 a second byte below a0 would be overlong; after ed one above 9f would be a
    // surrogate (ed a0 80 is U+D800).
    const bool second = c == 0xe0 ? follows(1, 0xa0) : c == 0xed ? follows(1, 0x80, 0x9f) : follows(1);
    return second && follows(2) ? 3 : 0;
  }
  if (c >= 0xf0 && c <= 0xf4) {
    const bool second = c == 0xf0 ? follows(1, 0x90) : c == 0xf4 ? follows(1, 0x80, 0x8f) : follows(1);
    return second && follows(2) && follows(3) ? 4 : 0;
  }
  return 0;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = Utf8Length(text, i);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7f || length == 0) {
      // Backslash, x, two digits and the closing null.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      out += escape;
    } else {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    // Only one byte is passed, so the byte after a bad one is judged afresh: e2 followed by "A"
    // gives "\xe2A".
    i++;
  }
  return out;
}

void Log::Write(const std::string& line) {
  lines_.push_back(PrintableText(line));
  if (echo) std::fprintf(stderr, "%s\n", lines_.back().c_str());
}

}  // namespace fc
