/*
 * Passes play, stop and query calls on to the engine's AudioSystem, which keeps the sounds; the
 * source holds the settings.
 */
#include "engine/audio/AudioSource.h"

namespace fc {

void AudioSource::Bind(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .property("isPlaying", &AudioSource::isPlaying)
      .op("Play", &AudioSource::Play)
      .op("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
  // With no clip or on a disabled source nothing starts and nothing is recorded. The false marks
  // the source's own clip, so Started ends its previous run first.
  if (!clip.empty() && isActiveAndEnabled()) AudioSystem::Of(engine()).Started(*this, clip, false);
}

void AudioSource::PlayOneShot(const std::string& clipName) {
  if (!clipName.empty() && isActiveAndEnabled()) AudioSystem::Of(engine()).Started(*this, clipName, true);
}

void AudioSource::Stop() {
  if (AudioSystem* audio = engine().findModule<AudioSystem>()) audio->Stopped(*this);
}

bool AudioSource::isPlaying() const {
  const AudioSystem* audio = engine().findModule<AudioSystem>();
  return audio && audio->IsPlaying(*this);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}
void AudioSource::OnDisable() { Stop(); }
// The audio system's sounds hold a pointer to this source, so they have to end before it is gone.
void AudioSource::OnDestroy() { Stop(); }

}  // namespace fc
