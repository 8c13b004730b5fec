/*
 * Turns a health number into a bar fill and a percent label, touching the widgets only when the
 * value differs from the last one.
 */
#include "game/character/HealthBar.h"

#include "game/character/MeterDisplay.h"

namespace fc {

FC_REGISTER(HealthBar)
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
  if (health == mCurrentValue) return;
  // An empty range would divide by zero below, so it reads as 0 %.
  if (Max - Min == 0) {
    mCurrentValue = 0;
    mCurrentPercent = 0;
  } else {
    mCurrentValue = health;
    // With Min 0 and Max 200, a health of 50 gives 0.25, shown as "25 %".
    mCurrentPercent = static_cast<float>(health) / static_cast<float>(Max - Min);
  }
  if (TxtHealth) TxtHealth->text = PercentLabel(mCurrentPercent);
  if (ImgHealthBar) ImgHealthBar->fillAmount = Clamp01(mCurrentPercent);
}

}  // namespace fc
