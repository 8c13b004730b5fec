#include "engine/core/Random.h"

namespace fc {

int Random::Range(int a, int b) {
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b - 1)(generator_);
}

float Random::Range(float a, float b) {
  if (b < a) std::swap(a, b);
  // Drawn on a grid that includes both ends.
  constexpr uint32_t kSteps = 1u << 24;
  uint32_t step = std::uniform_int_distribution<uint32_t>(0, kSteps)(generator_);
  return a + (b - a) * (static_cast<float>(step) / kSteps);
}

}  // namespace fc
