// Seeded random numbers: one generator for the whole game, so a seed replays a run.
// Depends on the standard library only.
#pragma once
#include <cstdint>
#include <random>

namespace fc {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : generator_(seed) {}
  void Seed(uint64_t seed) { generator_.seed(seed); }
  // Whole numbers from a to b - 1 (a when b <= a).
  int Range(int a, int b);
  // A float from a to b, both ends included.
  float Range(float a, float b);
  float value() { return Range(0.0f, 1.0f); }
  // A whole number from 0 to count - 1 (count > 0), drawn as libstdc++'s uniform_int_distribution
  // draws it from a 64-bit generator, so that every standard library plays the same game.
  uint64_t Below(uint64_t count);

 private:
  std::mt19937_64 generator_;
};

}  // namespace fc
