// A hazard zone (fire, spikes): its trigger volume hurts the survival character once on entry
// or, Repeating, every DamageRepeatRate seconds while the zone's one flag stays set. The flag
// is set by any entry and cleared by a first-person player leaving or the hurt character dying.
#pragma once
#include "engine/core/Component.h"

namespace fc {

class PlayerControllerLowPolly;

class DamageSource : public Component {
  FC_COMPONENT(DamageSource, Component)
 public:
  // Tunables: set by the scene.
  float DamageRepeatRate = 0.1f;
  int DamageAmount = 1;
  bool Repeating = true;

  bool IsCausingDamage() const { return isCausingDamage_; }

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  Task TakeDamage(Ref<PlayerControllerLowPolly> character, float repeatRate);

  bool isCausingDamage_ = false;
};

}  // namespace fc
