// Audio sources play clips (files under assets/sounds, by name without extension: "click" is
// assets/sounds/click.wav). Every sound started is recorded (time, object, clip) for the report;
// with a device it is also heard. Whether a sound still plays follows the clip's length in
// unscaled time, with or without a device, so a run plays the same headless and windowed.
//
// Depends on engine/core, SDL2 (playback, in AudioSystem.cpp).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace fc {

class AudioSource : public Component {
  FC_COMPONENT(AudioSource, Component)
 public:
  std::string clip;
  float volume = 1;  // 0..1; a change is heard at once
  // How fast the clip plays (2: twice as fast, an octave up), 0.1..4; a change is heard at once.
  // Only what is heard follows it: the clock that says whether a sound still plays takes the
  // clip at its own speed, so give pitch to looping sounds.
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;  // play `clip` each time the source is enabled

  void Play();                                    // (re)starts `clip`
  void PlayOneShot(const std::string& clipName);  // overlaps whatever plays
  void PlayOneShot() { PlayOneShot(clip); }
  void Stop();                                    // ends `clip` and the one-shots
  bool isPlaying() const;                         // `clip` or a one-shot still plays
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  int sounds_ = -1;  // the first of its sounds in the audio system, which links the others; -1: none
};

struct PlayedSound {
  double time;         // scaled game time when it started
  std::string object;  // path
  std::string clip;
};

// Keeps the record and, when a device is open, mixes the sources.
class AudioSystem : public EngineModule {
 public:
  static constexpr ModuleOrder kOrder = ModuleOrder::AudioSystem;
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;
  static AudioSystem& Of(Engine& engine) { return engine.module<AudioSystem>(); }

  // Opens the default audio device with SDL2 (the window does; headless runs never do). False
  // without a device. From then on clips are heard: every playing source and one-shot mixed
  // with its volume. A missing clip file is silent and written to the log once.
  bool OpenDevice();
  bool deviceOpen() const;
  std::string soundsFolder;  // default: DataPath("assets/sounds")

  // Every sound started, in order: the report's "sounds".
  const std::vector<PlayedSound>& played() const { return played_; }
  // "audio": {"device": bool, "missingClips": [...]}
  void Report(Json& services) const override;
  // Length of a clip in seconds (0 when its file is missing).
  double ClipLength(const std::string& clip);

  // Mixes the next `frames` stereo frames of what plays into `out` (as the device does), for tests.
  void Mix(float* out, int frames);

  // internal
  void Started(AudioSource& source, const std::string& clip, bool oneShot);
  void Stopped(AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;
  void OnEndOfFrame() override;

  struct Impl;

 private:
  template <class Which>
  void end(AudioSource& source, Which which);  // ends the source's sounds that `which` picks
  std::vector<PlayedSound> played_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fc
