// The money display: creates the balance ("Money" in the store, 50 at first), writes a negative
// balance back as 0, and shows it in the "N0" format every frame.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace fc {

class Money : public Component {
  FC_COMPONENT(Money, Component)
 public:
  static constexpr float kFirstBalance = 50;
  Ref<Text> moneyText;

  void Awake() override;
  void Update() override;

 private:
  float money = 0;  // the balance when created, if it existed; not read afterwards
};

}  // namespace fc
