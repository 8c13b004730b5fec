/*
 * A pointer click and the bound Click operation take the same path, so the interactable test in
 * Click holds for both.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Bindings.h"
#include "engine/ui/PointerRouter.h"

namespace fc {

void Button::Bind(ClassBuilder<Button>& c) {
  c.field("onClick", &Button::onClick)
      .check("onClick", &Button::onClick, CheckBindings)
      .field("interactable", &Button::interactable)
      .op("Click", &Button::Click);
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Click() {
  if (interactable) RunBindings(engine(), onClick);
}

}  // namespace fc
