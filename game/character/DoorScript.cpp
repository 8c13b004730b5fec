/*
 * Keeps the open state as a flag and reports each change to the animator, found in Start, as a
 * trigger.
 */
#include "game/character/DoorScript.h"

namespace fc {

void DoorScript::Bind(ClassBuilder<DoorScript>& c) {
  c.readOnly("anim", &DoorScript::anim).readOnly("isOpen", &DoorScript::isOpen).op("OpenClose", &DoorScript::OpenClose);
}

void DoorScript::Start() { anim = gameObject().GetComponentInParent<Animator>(); }

void DoorScript::OpenClose() {
  // Flipped first, so the trigger names the new state.
  isOpen = !isOpen;
  if (Animator* a = anim.get()) a->SetTrigger(isOpen ? "open" : "close");
}

}  // namespace fc
