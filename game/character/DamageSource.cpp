/*
 * Turns trigger entry into damage, either one blow at once or a coroutine that strikes until the
 * shared flag is cleared.
 */
#include "game/character/DamageSource.h"

#include "game/player/PlayerControllerLowPolly.h"
#include "game/player/PlayerController.h"

namespace fc {

void DamageSource::Bind(ClassBuilder<DamageSource>& c) {
  c.readOnly("_isCausingDamage", &DamageSource::isCausingDamage_)
      .field("DamageRepeatRate", &DamageSource::DamageRepeatRate)
      .field("DamageAmount", &DamageSource::DamageAmount)
      .field("Repeating", &DamageSource::Repeating);
}

void DamageSource::OnTriggerEnter(Collider& other) {
  isCausingDamage_ = true;
  auto* character = other.gameObject().GetComponent<PlayerControllerLowPolly>();
  if (!character) return;
  if (Repeating) {
    StartCoroutine(TakeDamage(character, DamageRepeatRate));
  } else {
    character->TakeDamage(DamageAmount);
  }
}

// Holds the character by Ref and looks it up afresh each round, because it may be gone after a
// wait; that ends the loop.
Task DamageSource::TakeDamage(Ref<PlayerControllerLowPolly> character, float repeatRate) {
  while (isCausingDamage_) {
    PlayerControllerLowPolly* hurt = character.get();
    if (!hurt) co_return;
    hurt->TakeDamage(DamageAmount);
    // Clearing the flag ends the loop at its next test, after one last wait.
    if (hurt->IsDead()) isCausingDamage_ = false;
    co_await WaitForSeconds{repeatRate};
  }
}

void DamageSource::OnTriggerExit(Collider& other) {
  if (other.gameObject().GetComponent<PlayerController>()) isCausingDamage_ = false;
}

}  // namespace fc
