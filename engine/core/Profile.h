// Where a frame's time goes: a zone around each phase of the frame (Engine::Frame) adds the
// seconds it took, and the drawing backend adds what it drew. The report's "profile" section
// (docs/report.md), the window's debug overlay (F3) and bench/ read it.
//
//   FC_PROFILE_ZONE(profile_, FramePhase::Update);  // times from here to the end of the scope
//
// A zone is two reads of the steady clock; built with -DFARECITY_PROFILE=OFF it is nothing.
//
// Depends on nlohmann json.
#pragma once
#include <chrono>

#include <nlohmann/json.hpp>

namespace fc {

enum class FramePhase { Input, FixedSteps, Physics, Update, LateUpdate, Render, EndOfFrame };
inline constexpr int kFramePhases = 7;
// "input", "fixedSteps", "physics", "update", "lateUpdate", "render", "endOfFrame"
const char* FramePhaseName(FramePhase phase);

// What the backend drew in a frame: draw calls, the objects they drew, the triangles, and the
// changes of GL state between draws (program, vertex array, blend, depth writes, face culling).
struct RenderCounts {
  int draws = 0;
  int instances = 0;
  int triangles = 0;
  int stateChanges = 0;
};

class FrameProfile {
 public:
  void Add(FramePhase phase, double seconds) { current_[static_cast<int>(phase)] += seconds; }
  // Closes the frame: its phases' times go into the means, maxima and the recent average.
  void EndFrame();

  long frames() const { return frames_; }
  double meanMs(FramePhase phase) const;
  double maxMs(FramePhase phase) const { return max_[static_cast<int>(phase)] * 1e3; }
  // An average over roughly the last 30 frames, steadier to read on screen than the last one.
  double recentMs(FramePhase phase) const { return recent_[static_cast<int>(phase)] * 1e3; }

  // The last frame drawn; the backend sets it in the render phase (zero headless).
  RenderCounts render;

  // {"frames", "phases": {name: {"meanMs", "maxMs"}}, "render": {draws, instances, triangles,
  // stateChanges of the last frame drawn, "ms": the render phase's mean}}
  nlohmann::ordered_json ToJson() const;

 private:
  double current_[kFramePhases] = {};
  double total_[kFramePhases] = {};
  double max_[kFramePhases] = {};
  double recent_[kFramePhases] = {};
  long frames_ = 0;
};

// Adds the time from its making to its end to one phase.
class ProfileZone {
 public:
  ProfileZone(FrameProfile& profile, FramePhase phase)
      : profile_(profile), phase_(phase), start_(std::chrono::steady_clock::now()) {}
  ~ProfileZone() {
    profile_.Add(phase_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
  }
  ProfileZone(const ProfileZone&) = delete;
  ProfileZone& operator=(const ProfileZone&) = delete;

 private:
  FrameProfile& profile_;
  FramePhase phase_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace fc

#define FC_PROFILE_CONCAT2(a, b) a##b
#define FC_PROFILE_CONCAT(a, b) FC_PROFILE_CONCAT2(a, b)
#ifdef FARECITY_NO_PROFILE
#define FC_PROFILE_ZONE(profile, phase) ((void)0)
#else
#define FC_PROFILE_ZONE(profile, phase) ::fc::ProfileZone FC_PROFILE_CONCAT(profileZone_, __LINE__)((profile), (phase))
#endif
