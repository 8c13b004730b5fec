// A bar widget for an integer value in Min..Max: a filled image and a percentage label.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace fc {

class HealthBar : public Component {
  FC_COMPONENT(HealthBar, Component)
 public:
  Ref<Image> ImgHealthBar;
  Ref<Text> TxtHealth;
  int Min = 0;
  int Max = 0;

  // Shows a new value; the value shown already is ignored. The fraction is health / (Max - Min)
  // (0 for an empty range); the label is not limited, the bar's fill is.
  void SetValue(int health);
  float CurrentPercent() const { return mCurrentPercent; }
  int CurrentValue() const { return mCurrentValue; }

 private:
  int mCurrentValue = 0;
  float mCurrentPercent = 0;
};

}  // namespace fc
