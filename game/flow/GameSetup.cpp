#include "game/flow/GameSetup.h"

#include "engine/core/Engine.h"
#include "game/flow/SaveKeys.h"
#include "game/services/Advertising.h"

namespace fc {

Ref<GameObject> GameSetup::instance;

void GameSetup::Bind(ClassBuilder<GameSetup>& c) { c.readOnly("mainMusic", &GameSetup::mainMusic); }

float GameSetup::MusicVolume(const SettingsStore& store) {
  return store.HasKey(SaveKeys::MusicVolume) ? Read(store, SaveKeys::MusicVolume) : kFirstMusicVolume;
}

void GameSetup::Awake() {
  Advertising& ads = Advertising::Of(engine());
  if (!ads.IsInitialized()) ads.Initialize();
}

void GameSetup::Start() {
  mainMusic = GetComponent<AudioSource>();
  if (!instance) {
    engine().DontDestroyOnLoad(&gameObject());
    instance = &gameObject();
    // Only the surviving object plays, so a scene loaded again never starts a second player.
    if (mainMusic && !mainMusic->isPlaying()) mainMusic->Play();
  } else {
    if (mainMusic) mainMusic->Stop();
    engine().Destroy(&gameObject());  // takes effect at the end of the frame
  }

  SettingsStore& store = Store(*this);
  if (store.HasKey(SaveKeys::MusicVolume)) {
    if (mainMusic) mainMusic->volume = Read(store, SaveKeys::MusicVolume);
    engine().time().qualityLevel = Read(store, SaveKeys::Graphics);
  } else {
    // First run: the values are written, not applied (the volume follows on the next frame).
    Write(store, SaveKeys::MusicVolume, kFirstMusicVolume);
    Write(store, SaveKeys::Money, 50.0f);
    Write(store, SaveKeys::Graphics, 1);
  }
}

void GameSetup::Update() {
  if (mainMusic) mainMusic->volume = Read(Store(*this), SaveKeys::MusicVolume);
}

}  // namespace fc
