/*
 * Registers three named operations that set the component's own object active, inactive, or the
 * opposite of its own flag.
 */
#include "engine/ui/Panel.h"

namespace fc {

void Panel::Bind(ClassBuilder<Panel>& c) {
  c.op("Show", &Panel::Show).op("Hide", &Panel::Hide).op("Toggle", &Panel::Toggle);
}

void Panel::Show() { gameObject().SetActive(true); }
void Panel::Hide() { gameObject().SetActive(false); }
void Panel::Toggle() { gameObject().SetActive(!gameObject().activeSelf()); }

}  // namespace fc
