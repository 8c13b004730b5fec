// A scene's own sound: a loop by day and one by night, played on the object's audio source at
// the stored music volume. The night is the scene's DayNightCycle's (found by type before the
// first frame); a scene without one is always in its day. A day-night cycle destroys the set-up
// object and its menu music as it starts, so this is what the street and the home sound of from
// then on, by day and by night alike.
#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace fc {

class DayNightCycle;

class SceneAmbience : public Component {
  FC_COMPONENT(SceneAmbience, Component)
 public:
  std::string dayClip;
  std::string nightClip;  // empty: the day's all the time
  float volume = 1;       // times "MusicVolume" (its first-run value while the store has none)

  void Start() override;
  // The clip of the hour, (re)started when it changed or stopped; the volume follows the store
  // at once, as the music's does. After the frame's timed sequences, so a new half is heard in
  // the frame the cycle turns.
  void LateUpdate() override;

 private:
  Ref<AudioSource> source;
  Ref<DayNightCycle> cycle;
};

}  // namespace fc
