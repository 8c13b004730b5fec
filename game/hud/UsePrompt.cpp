/*
 * Chooses the prompt's words each frame from what is looked at or, failing that, from a car within
 * reach. Visibility is shared with ItemInteractions, so shownForCar_ records whether this
 * component switched the prompt on, and only then may it switch it off.
 */
#include "game/hud/UsePrompt.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/player/ItemInteractions.h"
#include "game/services/CarController.h"
#include "game/services/VehicleEnterExit.h"

namespace fc {

void UsePrompt::Bind(ClassBuilder<UsePrompt>& c) { c.field("prompt", &UsePrompt::prompt); }

std::string_view UsePrompt::ActionFor(std::string_view tag) {
  struct Action {
    std::string_view tag, action;
  };
  static constexpr Action kActions[] = {
      {"Hood", "car hood"},          {"Door", "door"},          {"ShopFood", "buy food"},
      {"EatableFood", "eat"},        {"Bed", "sleep"},          {"ClubTrigger", "club"},
      {"Atm", "cash machine"},       {"SalableItem", "pick up goods"},
      {"FoodObjective", "shopping"}, {"CarMechanicObjective", "sell goods"},
      {"HomeDoor", "go home"},       {"ShopDoor", "go shopping"}};
  for (const Action& a : kActions)
    if (a.tag == tag) return a.action;
  // An empty result means the tag has no words, which LateUpdate treats as nothing to name.
  return "";
}

void UsePrompt::LateUpdate() {
  GameObject* shown = prompt.get();
  if (!shown) return;
  const ItemInteractions* eyes = engine().FindObjectOfType<ItemInteractions>();
  const GameObject* seen = eyes && eyes->canSeePickup ? eyes->hitObject() : nullptr;
  std::string_view action = seen ? ActionFor(seen->tag()) : "";
  const VehicleEnterExit* service = engine().FindObjectOfType<VehicleEnterExit>();
  // A named thing in view wins over the car, and a player already in a vehicle gets no offer.
  const bool byACar = action.empty() && service && !service->vehicle() && service->target();
  if (byACar) action = "get in";
  // Written in place: the same words every frame take no new buffer.
  if (Text* text = shown->GetComponent<Text>(); text && !action.empty()) text->text.assign("Tap USE: ").append(action);
  if (byACar && !shown->activeSelf()) {
    shown->SetActive(true);
    shownForCar_ = true;
  } else if (shownForCar_ && !byACar) {
    shownForCar_ = false;
    // When something has come into view the prompt stays on for it.
    if (!seen) shown->SetActive(false);
  }
}

}  // namespace fc
