// A display car of the dealer: its index, price, and whether it is owned (from its ownership
// key "Car" + index, refreshed every frame and whenever the car is shown).
#pragma once
#include "engine/core/Component.h"

namespace fc {

class CarData : public Component {
  FC_COMPONENT(CarData, Component)
 public:
  int carIndex = 0;          // the car's identity; selects its ownership key
  int carPrice = 0;          // price in cash
  bool isPurchased = false;  // owned

  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
};

}  // namespace fc
