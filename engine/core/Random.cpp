#include "engine/core/Random.h"

namespace fc {

namespace {
// The 128-bit product of two 64-bit numbers, as its high and low halves.
void Multiply(uint64_t a, uint64_t b, uint64_t& high, uint64_t& low) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  high = static_cast<uint64_t>(p >> 64);
  low = static_cast<uint64_t>(p);
#else
  const uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
  high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
  low = (middle << 32) | (p00 & 0xffffffffu);
#endif
}
}  // namespace

// Lemire's multiply-and-reject ("Fast Random Integer Generation in an Interval", 2019), the
// method libstdc++ uses for a generator of 64 full bits; libc++ draws differently.
uint64_t Random::Below(uint64_t count) {
  uint64_t high = 0, low = 0;
  Multiply(generator_(), count, high, low);
  if (low < count) {
    const uint64_t threshold = (0 - count) % count;
    while (low < threshold) Multiply(generator_(), count, high, low);
  }
  return high;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(Below(static_cast<uint64_t>(int64_t{b} - a))));
}

float Random::Range(float a, float b) {
  if (b < a) std::swap(a, b);
  // Drawn on a grid that includes both ends.
  constexpr uint32_t kSteps = 1u << 24;
  const auto step = static_cast<uint32_t>(Below(kSteps + 1));
  return a + (b - a) * (static_cast<float>(step) / kSteps);
}

}  // namespace fc
