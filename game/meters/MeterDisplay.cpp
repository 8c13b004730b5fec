/*
 * Keeps no meter value of its own: each step reads the store afresh and writes only when the value
 * has to change.
 */
#include "game/meters/MeterDisplay.h"

#include "engine/core/Math.h"
#include "engine/ui/Widgets.h"

namespace fc {

std::string PercentLabel(float fraction) {
  return std::to_string(static_cast<long long>(RoundHalfEven(fraction * 100))) + " %";
}

void StartStoredMeter(SettingsStore& store, const FloatKey& key) {
  // A stored 0 counts as present, so an empty meter is not refilled.
  if (!store.HasKey(key)) Write(store, key, 100.0f);
}

bool DrainStoredMeter(SettingsStore& store, const FloatKey& key, float rate) {
  float value = Read(store, key);
  if (!(value > 0)) return false;
  // The result may pass below 0: 0.1 less 0.2 stores -0.1, shown as 0.
  Write(store, key, value - rate);
  return true;
}

void RefreshStoredMeter(SettingsStore& store, const FloatKey& key, Image* bar, Text* label) {
  if (Read(store, key) > 100) Write(store, key, 100.0f);
  float fill = Clamp01(Read(store, key) / 100);
  if (bar) bar->fillAmount = fill;
  if (label) label->text = PercentLabel(fill);
}

}  // namespace fc
