/*
 * Flips one flag on each interaction, then derives both the prompt and the animator's bool from
 * the new value.
 */
#include "game/character/Crate.h"

namespace fc {

void Crate::Bind(ClassBuilder<Crate>& c) { c.readOnly("mIsOpen", &Crate::mIsOpen_); }

void Crate::OnInteract() {
  mIsOpen_ = !mIsOpen_;
  interactionText = std::string("Press F to ") + (mIsOpen_ ? "close" : "open");
  if (auto* animator = GetComponent<Animator>()) animator->SetBool("open", mIsOpen_);
}

}  // namespace fc
