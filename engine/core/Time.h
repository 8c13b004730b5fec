// The game clock. Frame time and the fixed step are scaled by timeScale.
// Depends on the standard library only.
#pragma once

namespace fc {

// The shortest frame a run steps by (--fps, a recording's "frame" line), in seconds: a shorter
// one would no longer move a clock of a long run on (a double holds about 16 digits).
constexpr double kShortestFrameStep = 1e-6;

struct Time {
  float deltaTime = 0;            // scaled; inside a physics step it is the fixed step
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;   // length of one physics step, in scaled time
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  double time = 0;                // scaled seconds since start
  double unscaledTime = 0;
  long long frameCount = 0;
  int targetFrameRate = -1;       // -1: as fast as the platform allows
  int qualityLevel = 1;
  bool inFixedStep = false;
};

}  // namespace fc
