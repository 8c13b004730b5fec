/*
 * Gathers each phase's seconds in current_ until EndFrame folds them into the running figures,
 * which are kept in seconds and turned into milliseconds when read. Time added since the last
 * EndFrame is in none of them.
 */
#include "engine/core/Profile.h"

#include <algorithm>

namespace fc {

namespace {
// Indexed by FramePhase, so the order must match the enum's.
constexpr const char* kPhaseNames[kFramePhases] = {"input", "fixedSteps", "physics", "update",
                                                   "lateUpdate", "render", "endOfFrame"};
constexpr double kRecentWeight = 1.0 / 30;  // of the newest frame in the recent average
}  // namespace

const char* FramePhaseName(FramePhase phase) { return kPhaseNames[static_cast<int>(phase)]; }

void FrameProfile::EndFrame() {
  for (int p = 0; p < kFramePhases; p++) {
    total_[p] += current_[p];
    max_[p] = std::max(max_[p], current_[p]);
    // The first frame seeds the average, which would otherwise climb slowly from 0. Later, 10 ms
    // followed by a 40 ms frame gives 10 + 30/30 = 11 ms.
    recent_[p] = frames_ == 0 ? current_[p] : recent_[p] + (current_[p] - recent_[p]) * kRecentWeight;
    current_[p] = 0;
  }
  frames_++;
}

double FrameProfile::meanMs(FramePhase phase) const {
  // Before the first closed frame the mean is 0, not a division by zero.
  return frames_ > 0 ? total_[static_cast<int>(phase)] * 1e3 / static_cast<double>(frames_) : 0;
}

nlohmann::ordered_json FrameProfile::ToJson() const {
  auto phases = nlohmann::ordered_json::object();
  for (int p = 0; p < kFramePhases; p++) {
    const auto phase = static_cast<FramePhase>(p);
    phases[kPhaseNames[p]] = {{"meanMs", meanMs(phase)}, {"maxMs", maxMs(phase)}};
  }
  return {{"frames", frames_},
          {"phases", std::move(phases)},
          {"render",
           {{"draws", render.draws},
            {"instances", render.instances},
            {"triangles", render.triangles},
            {"stateChanges", render.stateChanges},
            {"ms", meanMs(FramePhase::Render)}}}};
}

}  // namespace fc
