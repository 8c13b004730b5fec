/*
 * Plays the click, when there is one, and runs ShowFor as this component's coroutine, so the
 * notice hides itself after kNoticeSeconds without any per-frame code.
 */
#include "game/flow/ComingSoonScript.h"

#include "game/flow/ShowFor.h"

namespace fc {

void ComingSoonScript::Bind(ClassBuilder<ComingSoonScript>& c) {
  c.field("comingSoonText", &ComingSoonScript::comingSoonText);
  c.field("clickSound", &ComingSoonScript::clickSound);
  c.op("ComingSoon", &ComingSoonScript::ComingSoon);
}

void ComingSoonScript::ComingSoon() {
  if (clickSound) clickSound->Play();
  StartCoroutine(ComingSoonWaiter());
}

Task ComingSoonScript::ComingSoonWaiter() { return ShowFor(comingSoonText, kNoticeSeconds); }

}  // namespace fc
