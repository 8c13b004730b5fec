// The set-up object (tagged "GameSetup"): starts the advertising service, plays the menu music
// at the stored volume, writes the first-run values and applies the stored quality level. The
// first one to start survives scene loads; a later copy removes itself, but still runs its
// settings step once (so after an erased store the first values come back).
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/store/SettingsStore.h"

namespace fc {

class GameSetup : public Component {
  FC_COMPONENT(GameSetup, Component)
 public:
  // The set-up object that survives scene changes; none at process start. A destroyed one reads
  // as none.
  static Ref<GameObject> instance;
  static constexpr float kFirstMusicVolume = 0.7f;  // "MusicVolume" written on the first run
  // The volume the music plays at: the saved one, or the first-run one while the store has none
  // (a scene opened straight from the command line, or after the death screen's erase).
  static float MusicVolume(const SettingsStore& store);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Ref<AudioSource> mainMusic;  // the music player on this object
};

}  // namespace fc
