// Audio sources play clips (files under assets/sounds, by name without extension). Every sound
// started is recorded (time, object, clip) for the report; with a device it is also heard.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fc {

class AudioSource : public Component {
  FC_COMPONENT(AudioSource, Component)
 public:
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  void Play();
  void PlayOneShot(const std::string& clipName);  // overlaps whatever plays
  void PlayOneShot() { PlayOneShot(clip); }
  void Stop();
  bool isPlaying() const;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

struct PlayedSound {
  double time;
  std::string object;  // path
  std::string clip;
};

// Keeps the record and, when a device is open, mixes the sources.
class AudioSystem : public EngineModule {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  bool OpenDevice();  // false headless or without a device
  const std::vector<PlayedSound>& played() const { return played_; }
  void Report(Json& services) const override;
  // internal
  void Started(AudioSource& source, const std::string& clip, bool oneShot);
  void Stopped(AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;
  void OnEndOfFrame() override;

  struct Impl;

 private:
  std::vector<PlayedSound> played_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fc
