// The warning of a stored meter running low: while "Hunger" or "Sanity" (meter) is above 0 and
// below `below`, its bar (the Image on this object) flashes between its own colour and
// `flashColor`, and the warning sound on this object plays each time the meter falls below.
#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "game/flow/SaveKeys.h"

namespace fc {

class LowMeterWarning : public Component {
  FC_COMPONENT(LowMeterWarning, Component)
 public:
  const std::string& meter() const { return meter_; }  // "Hunger" or "Sanity"
  void SetMeter(const std::string& name);
  float below = 20;                      // the meter's value under which it warns
  Color flashColor{1, 0.12f, 0.08f, 1};  // the bar's colour at the peak of a flash
  float flashesPerSecond = 2;

  void Start() override;
  void Update() override;

  bool warning() const { return warning_; }

 private:
  std::string meter_;
  const FloatKey* key_ = nullptr;  // the meter's key in the store, found once it is named
  Ref<Image> bar_;
  Ref<AudioSource> sound_;
  Color barColor_;  // the bar's own colour
  bool warning_ = false;
  float flashTime_ = 0;
};

}  // namespace fc
