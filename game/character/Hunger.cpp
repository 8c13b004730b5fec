/*
 * Drains the stored hunger on a repeating tick and redraws its meter every frame. The value lives
 * only in the store, so food eaten elsewhere shows without a call here.
 */
#include "game/character/Hunger.h"

#include "game/character/MeterDisplay.h"
#include "game/flow/SaveKeys.h"

namespace fc {

FC_REGISTER(Hunger)
void Hunger::Bind(ClassBuilder<Hunger>& c) {
  c.field("decreaseRate", &Hunger::decreaseRate);
  c.field("foodText", &Hunger::foodText);
  c.field("foodBar", &Hunger::foodBar);
  c.op("GetHunger", &Hunger::GetHunger);
}

void Hunger::Awake() {
  SettingsStore& store = Store(*this);
  // Fills the meter only when no value is stored, so an earlier one carries over.
  if (!store.HasKey(SaveKeys::Hunger)) Write(store, SaveKeys::Hunger, 100.0f);
}

void Hunger::Start() { InvokeRepeating("GetHunger", kTickSeconds, kTickSeconds); }

void Hunger::GetHunger() {
  SettingsStore& store = Store(*this);
  float hunger = Read(store, SaveKeys::Hunger);
  // A meter already at 0 or below is not drained further.
  if (hunger > 0) Write(store, SaveKeys::Hunger, hunger - decreaseRate);
}

void Hunger::Update() {
  RefreshStoredMeter(Store(*this), SaveKeys::Hunger, foodBar.get(), foodText.get());
}

}  // namespace fc
