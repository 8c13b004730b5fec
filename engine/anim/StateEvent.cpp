#include "engine/anim/StateEvent.h"

#include "engine/core/Engine.h"

namespace fc {

void StateEvent::Bind(ClassBuilder<StateEvent>& c) {
  c.field("state", &StateEvent::state).field("target", &StateEvent::target).field("operation", &StateEvent::operation);
}

// After the frame's updates, when the animator has taken this frame's transitions.
void StateEvent::LateUpdate() {
  const Animator* animator = GetComponent<Animator>();
  if (!animator) return;
  const int now = animator->currentStateHash(0);
  const bool entered = now != last_ && now == StringToHash(Animator::FullPath(state));
  last_ = now;
  if (!entered) return;
  GameObject* on = target ? target.get() : &gameObject();
  engine().CallOperation(*on, operation, Json());
}

}  // namespace fc
