/*
 * Files a component under its class and each base below Component by following the base pointers,
 * and finds a class's list by its index.
 */
#include "engine/core/ComponentsByType.h"

#include "engine/core/Component.h"

namespace fc {

void ComponentsByType::Add(Component& c, SceneOrder order) {
  for (const ClassInfo* type = &c.classInfo(); type && type->base; type = type->base) {
    // With 3 lists, index 5 grows the deque to 6.
    if (lists_.size() <= type->index) lists_.resize(type->index + 1);
    lists_[type->index].Add(c, order);
  }
}

void ComponentsByType::Remove(Component& c, SceneOrder order) {
  for (const ClassInfo* type = &c.classInfo(); type && type->base; type = type->base)
    if (type->index < lists_.size()) lists_[type->index].Remove(c, order);
}

const std::vector<ComponentsByType::List::Entry>& ComponentsByType::Of(const ClassInfo& type) const {
  // Static because the result is a reference, which must outlive the call.
  static const List kNone;
  return type.index < lists_.size() ? lists_[type.index].entries() : kNone.entries();
}

}  // namespace fc
