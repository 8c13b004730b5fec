/*
 * Counts game time up to a duration: Play and Stop both clear the count and differ only in the
 * flag that lets Update go on.
 */
#include "engine/anim/TimelinePlayer.h"

#include "engine/core/Engine.h"

namespace fc {

void TimelinePlayer::Bind(ClassBuilder<TimelinePlayer>& c) {
  c.field("duration", &TimelinePlayer::duration)
      .field("playOnAwake", &TimelinePlayer::playOnAwake)
      .property("playing", &TimelinePlayer::playing)
      .property("elapsed", &TimelinePlayer::elapsed)
      .op("Play", &TimelinePlayer::Play)
      .op("Stop", &TimelinePlayer::Stop);
}

void TimelinePlayer::Start() {
  if (playOnAwake) Play();
}

void TimelinePlayer::Play() {
  playing_ = true;
  elapsed_ = 0;
}

void TimelinePlayer::Stop() {
  playing_ = false;
  elapsed_ = 0;
}

void TimelinePlayer::Update() {
  if (!playing_) return;
  elapsed_ += time().deltaTime;
  if (elapsed_ >= duration) {
    // The last frame can overshoot: with a duration of 1, 0.99 plus 0.02 gives 1.01, set back to
    // 1.
    elapsed_ = duration;
    playing_ = false;
  }
}

}  // namespace fc
