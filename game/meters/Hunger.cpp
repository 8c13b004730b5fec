/*
 * Ties the stored hunger value to the component's life: Awake fills in a missing value, Start
 * schedules the drain, and Update caps and shows it.
 */
#include "game/meters/Hunger.h"

#include "game/meters/MeterDisplay.h"
#include "game/flow/SaveKeys.h"

namespace fc {

void Hunger::Bind(ClassBuilder<Hunger>& c) {
  c.field("decreaseRate", &Hunger::decreaseRate);
  c.field("foodText", &Hunger::foodText);
  c.field("foodBar", &Hunger::foodBar);
  c.op("GetHunger", &Hunger::GetHunger);
}

void Hunger::Awake() { StartStoredMeter(Store(*this), SaveKeys::Hunger); }

// The string names the op registered in Bind, so both must change together.
void Hunger::Start() { InvokeRepeating("GetHunger", kTickSeconds, kTickSeconds); }

void Hunger::GetHunger() { DrainStoredMeter(Store(*this), SaveKeys::Hunger, decreaseRate); }

void Hunger::Update() {
  RefreshStoredMeter(Store(*this), SaveKeys::Hunger, foodBar.get(), foodText.get());
}

}  // namespace fc
