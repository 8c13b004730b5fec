/*
 * Keeps one audio source looping whichever clip the day-night cycle calls for. Start looks up the
 * source and the cycle once; LateUpdate then compares the wanted clip with the playing one each
 * frame and restarts only on a difference or a stop.
 */
#include "game/missions/SceneAmbience.h"

#include "engine/core/Engine.h"
#include "game/flow/GameSetup.h"
#include "game/flow/SaveKeys.h"
#include "game/missions/DayNightCycle.h"

namespace fc {

void SceneAmbience::Bind(ClassBuilder<SceneAmbience>& c) {
  c.field("dayClip", &SceneAmbience::dayClip)
      .field("nightClip", &SceneAmbience::nightClip)
      .field("volume", &SceneAmbience::volume)
      .readOnly("source", &SceneAmbience::source)
      .readOnly("cycle", &SceneAmbience::cycle);
}

void SceneAmbience::Start() {
  source = GetComponent<AudioSource>();
  cycle = engine().FindObjectOfType<DayNightCycle>();
}

void SceneAmbience::LateUpdate() {
  AudioSource* s = source.get();
  if (!s) return;
  const DayNightCycle* c = cycle.get();
  const std::string& wanted = c && c->isNightTime && !nightClip.empty() ? nightClip : dayClip;
  const SettingsStore& store = Store(*this);
  // Set before the early return, so a changed setting also reaches a loop that is already playing.
  s->volume = volume * GameSetup::MusicVolume(store);
  if (wanted.empty() || (s->clip == wanted && s->isPlaying())) return;
  s->clip = wanted;
  s->loop = true;
  s->Play();
}

}  // namespace fc
