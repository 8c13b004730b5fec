/*
 * Keeps value an index into options: clicks and SetValue go through limited and then ChangeValue,
 * which runs the bindings on a real change.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Bindings.h"
#include "engine/ui/PointerRouter.h"

namespace fc {

void Dropdown::Bind(ClassBuilder<Dropdown>& c) {
  c.field("value", &Dropdown::value)
      .field("options", &Dropdown::options)
      .field("onValueChanged", &Dropdown::onValueChanged)
      .check("onValueChanged", &Dropdown::onValueChanged, CheckBindings)
      .op("SetValue", &Dropdown::SetValue);
}

// With no options the upper bound would be -1; raising it to 0 keeps the clamp's range valid.
int Dropdown::limited(int v) const { return std::clamp(v, 0, std::max(0, static_cast<int>(options.size()) - 1)); }

void Dropdown::SetValue(int v) { ChangeValue(engine(), value, limited(v), onValueChanged); }
void Dropdown::SetValueWithoutNotify(int v) { value = limited(v); }

void Dropdown::OnPointerClick(const PointerEvent&) {
  // With three options, 2 goes to (2 + 1) % 3 = 0.
  if (!options.empty()) SetValue((value + 1) % static_cast<int>(options.size()));
}

}  // namespace fc
