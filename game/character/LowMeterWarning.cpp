#include "game/character/LowMeterWarning.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "game/flow/SaveKeys.h"

namespace fc {

void LowMeterWarning::Bind(ClassBuilder<LowMeterWarning>& c) {
  c.field("meter", &LowMeterWarning::meter);
  c.field("below", &LowMeterWarning::below);
  c.field("flashColor", &LowMeterWarning::flashColor);
  c.field("flashesPerSecond", &LowMeterWarning::flashesPerSecond);
  c.readOnly("warning", &LowMeterWarning::warning_);
}

void LowMeterWarning::Start() {
  bar_ = GetComponent<Image>();
  sound_ = GetComponent<AudioSource>();
  if (bar_) barColor_ = bar_->color;
  if (meter != "Hunger" && meter != "Sanity") Log("LowMeterWarning: no meter \"" + meter + "\" (Hunger, Sanity)");
}

void LowMeterWarning::Update() {
  const FloatKey* key = meter == "Hunger" ? &SaveKeys::Hunger : meter == "Sanity" ? &SaveKeys::Sanity : nullptr;
  if (!key) return;
  const float value = Read(Store(*this), *key);
  const bool low = value > 0 && value < below;
  if (low && !warning_) {
    flashTime_ = 0;
    if (AudioSource* s = sound_.get()) s->Play();
  }
  warning_ = low;
  Image* bar = bar_.get();
  if (!bar) return;
  if (!low) {
    bar->color = barColor_;
    return;
  }
  flashTime_ += time().unscaledDeltaTime;
  // 0 at the bar's own colour, 1 at the flash colour.
  const float t = 0.5f - 0.5f * std::cos(flashTime_ * flashesPerSecond * 360 * kDeg2Rad);
  bar->color = Color{Lerp(barColor_.r, flashColor.r, t), Lerp(barColor_.g, flashColor.g, t),
                     Lerp(barColor_.b, flashColor.b, t), Lerp(barColor_.a, flashColor.a, t)};
}

}  // namespace fc
