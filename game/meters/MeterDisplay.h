// What the two stored meters (hunger, sanity) and the bar widget share: the "N %" label, and a
// stored meter's start, drain tick and per-frame step.
#pragma once
#include <string>

#include "game/flow/SaveKeys.h"

namespace fc {

class Image;
class Text;

// "{0} %" with {0} = fraction x 100 rounded to the nearest whole number (halves to even).
std::string PercentLabel(float fraction);

// A stored meter that is not in the store yet starts full (100).
void StartStoredMeter(SettingsStore& store, const FloatKey& key);

// A stored meter's tick: a value above 0 goes down by rate; false (and nothing written) otherwise.
bool DrainStoredMeter(SettingsStore& store, const FloatKey& key, float rate);

// A stored meter's frame: a value above 100 is written back as 100; the bar's fill becomes the
// value / 100, limited to 0..1, and the label the percentage of that limited fill. A missing bar
// or label is left alone.
void RefreshStoredMeter(SettingsStore& store, const FloatKey& key, Image* bar, Text* label);

}  // namespace fc
