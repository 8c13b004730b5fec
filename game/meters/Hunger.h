// The hunger meter: "Hunger" in the store drains by decreaseRate every 3 s while above 0, is
// capped at 100 every frame, and shows as a bar and a percentage.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace fc {

class Hunger : public Component {
  FC_COMPONENT(Hunger, Component)
 public:
  static constexpr float kTickSeconds = 3;
  float decreaseRate = 0.2f;
  Ref<Text> foodText;
  Ref<Image> foodBar;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void GetHunger();  // the drain tick, called by name every 3 s
};

}  // namespace fc
