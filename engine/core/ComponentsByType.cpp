#include "engine/core/ComponentsByType.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace fc {

namespace {
bool Before(const ComponentsByType::Entry& e, ComponentsByType::Order o) { return e.order < o; }
}  // namespace

void ComponentsByType::Add(Component& c, Order order) {
  for (const ClassInfo* type = &c.classInfo(); type && type->base; type = type->base) {
    if (lists_.size() <= type->index) lists_.resize(type->index + 1);
    std::vector<Entry>& list = lists_[type->index];
    // Most come in the scene's order (a scene loading, an object made): at the end.
    if (list.empty() || list.back().order < order) {
      list.push_back({order, &c});
    } else {
      list.insert(std::lower_bound(list.begin(), list.end(), order, Before), Entry{order, &c});
    }
  }
}

void ComponentsByType::Remove(Component& c, Order order) {
  for (const ClassInfo* type = &c.classInfo(); type && type->base; type = type->base) {
    if (lists_.size() <= type->index) continue;
    std::vector<Entry>& list = lists_[type->index];
    auto at = std::lower_bound(list.begin(), list.end(), order, Before);
    if (at != list.end() && at->component == &c) list.erase(at);
  }
}

const std::vector<ComponentsByType::Entry>& ComponentsByType::Of(const ClassInfo& type) const {
  static const std::vector<Entry> kNone;
  return type.index < lists_.size() ? lists_[type.index] : kNone;
}

}  // namespace fc
