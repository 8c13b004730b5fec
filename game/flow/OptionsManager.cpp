/*
 * Connects the options controls to the settings store: Start fills them from the saved values, and
 * each Change method saves its control's new value. Only the quality level is also applied here.
 */
#include "game/flow/OptionsManager.h"

#include "engine/core/Engine.h"
#include "game/flow/GameSetup.h"
#include "game/flow/SaveKeys.h"

namespace fc {

void OptionsManager::Bind(ClassBuilder<OptionsManager>& c) {
  c.field("musicSlider", &OptionsManager::musicSlider);
  c.field("graphicsDropdown", &OptionsManager::graphicsDropdown);
  c.field("lookSlider", &OptionsManager::lookSlider);
  c.op("ChangeMusicVolume", &OptionsManager::ChangeMusicVolume);
  c.op("ChangeGraphics", &OptionsManager::ChangeGraphics);
  c.op("ChangeLookSensitivity", &OptionsManager::ChangeLookSensitivity);
}

// The controls only show the values in use: opening the panel writes nothing, so an erased
// store stays erased until a set-up object writes the first values.
void OptionsManager::Start() {
  const SettingsStore& store = Store(*this);
  // Setting the value without notifying keeps the bound Change methods from running and writing to
  // the store.
  if (musicSlider) musicSlider->SetValueWithoutNotify(GameSetup::MusicVolume(store));
  // An absent key would read 0 and select the first entry, so the level in use is shown instead.
  if (graphicsDropdown)
    graphicsDropdown->SetValueWithoutNotify(store.HasKey(SaveKeys::Graphics) ? Read(store, SaveKeys::Graphics)
                                                                             : engine().time().qualityLevel);
  if (lookSlider) lookSlider->SetValueWithoutNotify(Read(store, SaveKeys::LookSensitivity));
}

void OptionsManager::ChangeMusicVolume() {
  if (musicSlider) Write(Store(*this), SaveKeys::MusicVolume, musicSlider->value);
}

// Applied at once because GameSetup reads the saved level only in its Start, while it reads the
// volume every frame.
void OptionsManager::ChangeGraphics(int index) {
  Write(Store(*this), SaveKeys::Graphics, index);
  engine().time().qualityLevel = index;
}

void OptionsManager::ChangeLookSensitivity() {
  if (lookSlider) Write(Store(*this), SaveKeys::LookSensitivity, lookSlider->value);
}

}  // namespace fc
