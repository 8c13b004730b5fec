/*
 * Shows or hides the signs of carrying from one flag in the store, which SalableData raises and
 * CarMechanicDisabler clears, so neither has to call this component.
 */
#include "game/economy/SalableManager.h"

#include "game/flow/SaveKeys.h"

namespace fc {

void SalableManager::Bind(ClassBuilder<SalableManager>& c) {
  c.field("crateOnPlayer", &SalableManager::crateOnPlayer);
  c.field("sellPanel", &SalableManager::sellPanel);
  c.field("carMechanicObjective", &SalableManager::carMechanicObjective);
  c.field("clickSound", &SalableManager::clickSound);
  c.op("SellPanelAccept", &SalableManager::SellPanelAccept);
}

void SalableManager::Update() {
  const bool carrying = Read(Store(*this), SaveKeys::HowManySalablePicked) == 1;
  if (crateOnPlayer) crateOnPlayer->SetActive(carrying);
  if (carMechanicObjective) carMechanicObjective->SetActive(carrying);
}

// Makes no sale: it only closes the panel, and the money moves in
// CarMechanicDisabler::SellCurrentItem.
void SalableManager::SellPanelAccept() {
  if (clickSound) clickSound->Play();
  if (sellPanel) sellPanel->SetActive(false);
}

}  // namespace fc
