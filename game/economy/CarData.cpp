#include "game/economy/CarData.h"

#include "game/flow/SaveKeys.h"

namespace fc {

void CarData::Bind(ClassBuilder<CarData>& c) {
  c.field("carIndex", &CarData::carIndex);
  c.field("carPrice", &CarData::carPrice);
  c.field("isPurchased", &CarData::isPurchased);
}

void CarData::Refresh() { isPurchased = Read(Store(*this), SaveKeys::CarOwned(carIndex)) == 1; }

// A car shown by the dealer's buttons is current at once, not only from its next frame, so the
// dealer never offers an owned car for sale in between.
void CarData::OnEnable() { Refresh(); }
void CarData::Update() { Refresh(); }

}  // namespace fc
