/*
 * Turns an integer into a fraction of its range and passes it to a label and a fill image, either
 * of which may be missing.
 */
#include "game/meters/HealthBar.h"

#include <cstdint>

#include "game/meters/MeterDisplay.h"

namespace fc {

void HealthBar::Bind(ClassBuilder<HealthBar>& c) {
  c.field("ImgHealthBar", &HealthBar::ImgHealthBar);
  c.field("TxtHealth", &HealthBar::TxtHealth);
  c.field("Min", &HealthBar::Min);
  c.field("Max", &HealthBar::Max);
  c.readOnly("mCurrentValue", &HealthBar::mCurrentValue);
  c.readOnly("mCurrentPercent", &HealthBar::mCurrentPercent);
  c.op("SetValue", &HealthBar::SetValue);
}

void HealthBar::SetValue(int health) {
  // mCurrentValue starts at 0, so a first call with 0 leaves the widgets as they were.
  if (health == mCurrentValue) return;
  if (Max == Min) {
    mCurrentValue = 0;
    mCurrentPercent = 0;
  } else {
    mCurrentValue = health;
    // The span in 64 bits: Max - Min of two ints can overflow one.
    const int64_t span = static_cast<int64_t>(Max) - Min;
    mCurrentPercent = static_cast<float>(health) / static_cast<float>(span);
  }
  // With 150 in 0..100 the label reads "150 %" while the fill stops at 1.
  if (TxtHealth) TxtHealth->text = PercentLabel(mCurrentPercent);
  if (ImgHealthBar) ImgHealthBar->fillAmount = Clamp01(mCurrentPercent);
}

}  // namespace fc
