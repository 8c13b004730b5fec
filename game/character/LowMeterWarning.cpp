/*
 * Polls one stored meter each frame and drives a bar's colour and a sound from it. The flag left
 * by the previous frame tells a meter that has just fallen from one that was low already.
 */
#include "game/character/LowMeterWarning.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace fc {

void LowMeterWarning::Bind(ClassBuilder<LowMeterWarning>& c) {
  c.property("meter", &LowMeterWarning::meter, &LowMeterWarning::SetMeter);
  c.field("below", &LowMeterWarning::below);
  c.field("flashColor", &LowMeterWarning::flashColor);
  c.field("flashesPerSecond", &LowMeterWarning::flashesPerSecond);
  c.readOnly("warning", &LowMeterWarning::warning_);
}

void LowMeterWarning::SetMeter(const std::string& name) {
  meter_ = name;
  // Any other name leaves the key null, which Start logs and Update takes as nothing to do.
  key_ = name == "Hunger" ? &SaveKeys::Hunger : name == "Sanity" ? &SaveKeys::Sanity : nullptr;
}

void LowMeterWarning::Start() {
  bar_ = GetComponent<Image>();
  sound_ = GetComponent<AudioSource>();
  // Taken before the first flash, since Update blends from this colour and puts it back
  // afterwards.
  if (bar_) barColor_ = bar_->color;
  if (!key_) Log("LowMeterWarning: no meter \"" + meter_ + "\" (Hunger, Sanity)");
}

void LowMeterWarning::Update() {
  if (!key_) return;
  const float value = Read(Store(*this), *key_);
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
  // Unscaled time keeps the flash running at its own pace when game time is slowed or stopped.
  flashTime_ += time().unscaledDeltaTime;
  // 0 at the bar's own colour, 1 at the flash colour.
  const float t = 0.5f - 0.5f * std::cos(flashTime_ * flashesPerSecond * 360 * kDeg2Rad);
  // At 2 flashes a second, 0.25 s is half a turn, so t is 1 and the bar has the full flash colour;
  // at 0.5 s it is back to its own.
  bar->color = Color{Lerp(barColor_.r, flashColor.r, t), Lerp(barColor_.g, flashColor.g, t),
                     Lerp(barColor_.b, flashColor.b, t), Lerp(barColor_.a, flashColor.a, t)};
}

}  // namespace fc
