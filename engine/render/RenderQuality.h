// What the engine's quality levels (Time::qualityLevel) do to the picture. Low draws the 3D
// scene at half resolution without anti-aliasing and scales it up to the window; Medium draws
// it at full resolution; High at full resolution with 4x multisampling (or as many samples as
// the graphics driver has). The on-screen controls are always drawn at full resolution. A level
// outside the list draws as the nearest one.
//
// Depends on nothing of ours.
#pragma once
#include <algorithm>
#include <iterator>

namespace fc {

struct RenderQuality {
  const char* name;
  float renderScale;  // of the window's resolution; 1 for multisampled levels
  int samples;        // 0: no multisampling
};

inline constexpr RenderQuality kRenderQualities[] = {
    {"Low", 0.5f, 0},
    {"Medium", 1, 0},
    {"High", 1, 4},
};

inline const RenderQuality& RenderQualityOf(int level) {
  return kRenderQualities[std::clamp(level, 0, static_cast<int>(std::size(kRenderQualities)) - 1)];
}

}  // namespace fc
