// A sellable item at its place. Its object's name is its key in the store: 1 while it is picked
// up (its body, the first child, hidden; "HowManySalablePicked" 1), 0 or absent at its place.
// The clickable child tagged "SalableItem" is what the interaction button picks up.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class SalableData : public Component {
  FC_COMPONENT(SalableData, Component)
 public:
  float sellPrice = 0;    // cash paid by the buyer
  bool isPicked = false;  // set by the interaction button on pick-up; cleared by the sale
  bool isSelled = false;  // set by the sale; not read by any operation

  void Update() override;
  // Called by the interaction button on pick-up: "CurrentItemName" := this object's name.
  void SetItemNameToStash();

 private:
  void ShowBody(bool shown);
};

}  // namespace fc
