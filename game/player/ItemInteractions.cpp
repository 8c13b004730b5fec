#include "game/player/ItemInteractions.h"

#include <algorithm>

namespace fc {

void ItemInteractions::Bind(ClassBuilder<ItemInteractions>& c) {
  c.property("hit", &ItemInteractions::hitRef);
  c.field("distance", &ItemInteractions::distance);
  c.field("pickupMessage", &ItemInteractions::pickupMessage);
  c.readOnly("rayDistance", &ItemInteractions::rayDistance);
  c.readOnly("canSeePickup", &ItemInteractions::canSeePickup);
}

bool ItemInteractions::IsInteractionTag(std::string_view tag) {
  return std::find(kInteractionTags.begin(), kInteractionTags.end(), tag) != kInteractionTags.end();
}

void ItemInteractions::Start() {
  rayDistance = distance;
  if (pickupMessage) pickupMessage->SetActive(false);
}

// A hidden player (in a car, asleep) looks at nothing: the use button must not act on the last
// thing seen, nor its prompt stay on screen.
void ItemInteractions::OnDisable() {
  hit = RaycastHit{};
  hitObject_.reset();
  if (canSeePickup) SetSeeing(false);
}

void ItemInteractions::Update() {
  hit = RaycastHit{};
  engine().module<PhysicsWorld>().Raycast(transform().position(), transform().forward(), hit, rayDistance,
                                           kDefaultRaycastLayers);
  hitObject_ = hit.object;
  if (!hit || !hit.object) return;
  SetSeeing(IsInteractionTag(hit.object->tag()));
}

void ItemInteractions::SetSeeing(bool seeing) {
  canSeePickup = seeing;
  if (pickupMessage) pickupMessage->SetActive(seeing);
  rayDistance = seeing ? kSeeingReach : distance;
}

}  // namespace fc
