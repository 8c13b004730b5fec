// Plays a timeline of a fixed duration in game time; it reports its time and whether it plays,
// and stops by itself at the end (elapsed then stays at the duration until the next Play).
//
// Depends on engine/core.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class TimelinePlayer : public Component {
  FC_COMPONENT(TimelinePlayer, Component)
 public:
  float duration = 1;
  bool playOnAwake = false;  // play once before its first frame
  void Play();               // from the start
  void Stop();               // elapsed back to 0
  bool playing() const { return playing_; }
  double elapsed() const { return elapsed_; }
  void Update() override;
  void Start() override;

 private:
  bool playing_ = false;
  double elapsed_ = 0;
};

}  // namespace fc
