/*
 * Formats fractions as percent labels and draws a stored meter that runs from 0 to 100.
 */
#include "game/character/MeterDisplay.h"

#include "engine/core/Math.h"
#include "engine/ui/Widgets.h"

namespace fc {

std::string PercentLabel(float fraction) {
  // Halves go to the even number: 0.125 gives 12.5 and reads "12 %".
  return std::to_string(static_cast<long long>(RoundHalfEven(fraction * 100))) + " %";
}

void RefreshStoredMeter(SettingsStore& store, const FloatKey& key, Image* bar, Text* label) {
  // The cap is written back, so other readers of the key see 100 too.
  if (Read(store, key) > 100) Write(store, key, 100.0f);
  float fill = Clamp01(Read(store, key) / 100);
  if (bar) bar->fillAmount = fill;
  if (label) label->text = PercentLabel(fill);
}

}  // namespace fc
