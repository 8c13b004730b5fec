#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/core/Paths.h"

namespace fc {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
float Volume(const AudioSource& s) { return std::clamp(s.volume, 0.0f, 1.0f); }
float Pitch(const AudioSource& s) { return std::clamp(s.pitch, 0.1f, 4.0f); }
}  // namespace

struct AudioSystem::Impl {
  struct Clip {
    std::string name;
    bool missing = false, measured = false, decoded = false;  // length read; samples decoded
    double seconds = 0;
    std::vector<float> samples;  // interleaved stereo at kRate, decoded once a device is open
  };
  // One sound started: the clock says whether it still plays. A sound keeps its slot in `sounds`
  // while it plays, and a source's sounds are linked through their slots from the source, so
  // what one source asks costs the same however many others play.
  struct Sound {
    unsigned long long id = 0;  // 0: a free slot
    AudioSource* source = nullptr;
    Clip* clip = nullptr;
    double start = 0;  // unscaled time
    bool loop = false, oneShot = false;
    int next = -1;   // the source's next sound; in a free slot, the next free slot
    int voice = -1;  // where its voice is in `voices`; -1: none
    bool playing(double now) const { return loop || now < start + clip->seconds; }
  };
  // What the device mixes; touched only under the device lock.
  struct Voice {
    unsigned long long id;
    int sound;  // its slot, which holds another id (or none) once the sound has ended
    const Clip* clip;
    double frame;  // where in the clip, between two of its frames at other pitches than 1
    float volume, pitch;
    bool loop, done;
  };

  std::map<std::string, Clip> clips;  // nodes stay put: sounds and voices point at them
  std::vector<Sound> sounds;          // slots, reused: a running scene allocates none
  int freeSlot = -1;
  std::vector<Voice> voices;
  std::vector<std::string> missing;
  SDL_AudioDeviceID device = 0;
  unsigned long long nextId = 1;

  // The sound the voice plays, or nullptr once it has ended.
  Sound* soundOf(const Voice& v) {
    Sound& s = sounds[static_cast<size_t>(v.sound)];
    return s.id == v.id ? &s : nullptr;
  }

  // Gives the sound a slot, first in its source's list.
  int add(const Sound& sound) {
    int at = freeSlot;
    if (at >= 0) {
      freeSlot = sounds[static_cast<size_t>(at)].next;
      sounds[static_cast<size_t>(at)] = sound;
    } else {
      at = static_cast<int>(sounds.size());
      sounds.push_back(sound);
    }
    sounds[static_cast<size_t>(at)].next = sound.source->sounds_;
    sound.source->sounds_ = at;
    return at;
  }

  // Takes the sound `link` points at out of its source's list and frees its slot. Its voice is
  // left as it is.
  void remove(int* link) {
    const int at = *link;
    Sound& s = sounds[static_cast<size_t>(at)];
    *link = s.next;
    s = Sound{};
    s.next = freeSlot;
    freeSlot = at;
  }

  // The link in its source's list that points at the sound in slot `at`.
  int* linkTo(int at) {
    int* link = &sounds[static_cast<size_t>(at)].source->sounds_;
    while (*link != at) link = &sounds[static_cast<size_t>(*link)].next;
    return link;
  }

  static void Callback(void* self, Uint8* stream, int bytes) {
    static_cast<Impl*>(self)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * kChannels));
  }

  void mix(float* out, int frames) {
    std::fill(out, out + frames * kChannels, 0.0f);
    for (Voice& v : voices) {
      const size_t total = v.clip->samples.size() / kChannels;
      if (v.done || total == 0) {
        v.done = true;
        continue;
      }
      const float* s = v.clip->samples.data();
      for (int i = 0; i < frames; i++) {
        if (v.frame >= double(total)) {
          if (!v.loop) {
            v.done = true;
            break;
          }
          v.frame -= double(total) * std::floor(v.frame / double(total));
        }
        // Between two frames of the clip, the line joining them (the next one wraps in a loop).
        const size_t at = static_cast<size_t>(v.frame);
        const size_t next = at + 1 < total ? at + 1 : (v.loop ? 0 : at);
        const float f = static_cast<float>(v.frame - double(at));
        for (int c = 0; c < kChannels; c++)
          out[i * 2 + c] += (s[at * 2 + c] * (1 - f) + s[next * 2 + c] * f) * v.volume;
        v.frame += v.pitch;
      }
    }
    for (int i = 0; i < frames * kChannels; i++) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }

  // Reads the clip's file: its length always, its samples in the device's format once a device is open.
  void load(Clip& clip, const std::string& folder) {
    // Without a device only the length is needed, and it is read once.
    if (clip.missing || clip.decoded || (clip.measured && !device)) return;
    std::string path = folder + "/" + clip.name + ".wav";
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) {
      clip.missing = true;
      missing.push_back(clip.name);
      return;
    }
    int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    clip.seconds = frameBytes > 0 && wav.freq > 0 ? static_cast<double>(length) / frameBytes / wav.freq : 0;
    clip.measured = true;
    if (device) {
      SDL_AudioCVT cvt;
      if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, kChannels, kRate) >= 0) {
        std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
        std::memcpy(work.data(), buffer, length);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
          size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
          clip.samples.resize(bytes / sizeof(float));
          std::memcpy(clip.samples.data(), work.data(), clip.samples.size() * sizeof(float));
        }
      }
      clip.decoded = true;
    }
    SDL_FreeWAV(buffer);
  }

  void lock() {
    if (device) SDL_LockAudioDevice(device);
  }
  void unlock() {
    if (device) SDL_UnlockAudioDevice(device);
  }
};

AudioSystem::AudioSystem(Engine& engine)
    : EngineModule(engine), soundsFolder(DataPath("assets/sounds")), impl_(std::make_unique<Impl>()) {}

AudioSystem::~AudioSystem() {
  if (impl_->device) {
    SDL_CloseAudioDevice(impl_->device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool AudioSystem::deviceOpen() const { return impl_->device != 0; }

bool AudioSystem::OpenDevice() {
  if (impl_->device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = &Impl::Callback;
  want.userdata = impl_.get();
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  impl_->device = device;
  // What already plays (music started before the window opened) is heard from where it is now.
  // In the order they started, as they would have been mixed with the device open all along.
  const double now = engine().time().unscaledTime;
  std::vector<Impl::Sound*> playing;
  for (Impl::Sound& s : impl_->sounds)
    if (s.id && s.playing(now)) playing.push_back(&s);
  std::sort(playing.begin(), playing.end(), [](const Impl::Sound* a, const Impl::Sound* b) { return a->id < b->id; });
  for (Impl::Sound* s : playing) {
    impl_->load(*s->clip, soundsFolder);
    size_t frames = s->clip->samples.size() / kChannels;
    size_t at = static_cast<size_t>((now - s->start) * kRate);
    s->voice = static_cast<int>(impl_->voices.size());
    impl_->voices.push_back({s->id, static_cast<int>(s - impl_->sounds.data()), s->clip, double(frames ? at % frames : 0),
                             Volume(*s->source), Pitch(*s->source), s->loop, false});
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

double AudioSystem::ClipLength(const std::string& name) {
  auto [it, added] = impl_->clips.try_emplace(name);
  if (added) it->second.name = name;
  impl_->load(it->second, soundsFolder);
  return it->second.seconds;
}

void AudioSystem::Started(AudioSource& source, const std::string& clipName, bool oneShot) {
  played_.push_back({engine().time().time, ObjectPath(&source.gameObject()), clipName});
  // A source has one clip of its own: playing it again starts it over.
  if (!oneShot) end(source, [](const Impl::Sound& s) { return !s.oneShot; });
  size_t missingBefore = impl_->missing.size();
  ClipLength(clipName);
  Impl::Clip& clip = impl_->clips.at(clipName);
  if (impl_->device && impl_->missing.size() > missingBefore)
    engine().log().Write("Sound clip \"" + clipName + "\" is missing: no " + soundsFolder + "/" + clipName + ".wav");
  unsigned long long id = impl_->nextId++;
  const bool loop = source.loop && !oneShot;
  const int slot = impl_->add({id, &source, &clip, engine().time().unscaledTime, loop, oneShot});
  if (!impl_->device || clip.missing) return;
  impl_->lock();
  impl_->sounds[static_cast<size_t>(slot)].voice = static_cast<int>(impl_->voices.size());
  impl_->voices.push_back({id, slot, &clip, 0, Volume(source), Pitch(source), loop, false});
  impl_->unlock();
}

template <class Which>
void AudioSystem::end(AudioSource& source, Which which) {
  bool locked = false;
  for (int* link = &source.sounds_; *link >= 0;) {
    Impl::Sound& s = impl_->sounds[static_cast<size_t>(*link)];
    if (!which(s)) {
      link = &s.next;
      continue;
    }
    if (s.voice >= 0) {
      if (!locked) impl_->lock();
      locked = true;
      impl_->voices[static_cast<size_t>(s.voice)].done = true;
    }
    impl_->remove(link);
  }
  if (locked) impl_->unlock();
}

void AudioSystem::Stopped(AudioSource& source) {
  end(source, [](const Impl::Sound&) { return true; });
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  const double now = engine().time().unscaledTime;
  for (int at = source.sounds_; at >= 0;) {
    const Impl::Sound& s = impl_->sounds[static_cast<size_t>(at)];
    if (s.playing(now)) return true;
    at = s.next;
  }
  return false;
}

void AudioSystem::OnEndOfFrame() {
  const double now = engine().time().unscaledTime;
  auto& sounds = impl_->sounds;
  if (impl_->device) {
    // Volumes and pitches follow their sources while they play; voices of sounds that ended go.
    impl_->lock();
    auto& voices = impl_->voices;
    size_t kept = 0;
    for (Impl::Voice& v : voices) {
      Impl::Sound* s = impl_->soundOf(v);
      if (!s) v.done = true;
      if (v.done) {
        if (s) s->voice = -1;
        continue;
      }
      v.volume = Volume(*s->source);
      v.pitch = Pitch(*s->source);
      s->voice = static_cast<int>(kept);
      voices[kept++] = v;
    }
    voices.resize(kept);
    impl_->unlock();
  }
  for (size_t at = 0; at < sounds.size(); at++)
    if (sounds[at].id && !sounds[at].playing(now)) impl_->remove(impl_->linkTo(static_cast<int>(at)));
}

void AudioSystem::Mix(float* out, int frames) {
  impl_->lock();
  impl_->mix(out, frames);
  impl_->unlock();
}

void AudioSystem::Report(Json& services) const {
  services["audio"] = {{"device", deviceOpen()}, {"missingClips", impl_->missing}};
}

}  // namespace fc
