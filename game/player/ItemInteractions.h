// Look-at detection, on the player's camera object: one ray straight ahead every frame. Meeting a
// thing with an interaction tag raises canSeePickup, shows the prompt and widens the reach to
// 10000; meeting anything else lowers it, hides the prompt and restores `distance`; meeting
// nothing changes none of the three. Switched off (the player hidden), it sees nothing.
#pragma once
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace fc {

class ItemInteractions : public Component {
  FC_COMPONENT(ItemInteractions, Component)
 public:
  // The tags of things the interaction button can use, in the order they are tested.
  static constexpr std::array<std::string_view, 12> kInteractionTags = {
      "Hood", "Door", "ShopFood", "EatableFood", "Bed", "ClubTrigger", "Atm", "SalableItem", "FoodObjective",
      "CarMechanicObjective", "HomeDoor", "ShopDoor"};
  static constexpr float kSeeingReach = 10000;
  static bool IsInteractionTag(std::string_view tag);

  // Tunables: set by the scene.
  float distance = 1.5f;
  Ref<GameObject> pickupMessage;

  // Run-time state: reported, never set by a scene.
  // The latest cast; an empty record when it met nothing. Its object pointer is only good for
  // the frame of the cast: across frames use hitObject(), which reads as none once the thing is
  // destroyed.
  RaycastHit hit;
  float rayDistance = 1.5f;  // reach of the next cast: distance or 10000
  bool canSeePickup = false;

  GameObject* hitObject() const { return hitObject_.get(); }

  void Start() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SetSeeing(bool seeing);
  Ref<GameObject> hitRef() const { return hitObject_; }
  Ref<GameObject> hitObject_;
};

}  // namespace fc
