// The scene's live components (enabled, on an active object) by class, each class's list in the
// scene's order: objects as they were made, then each object's components in their order. A
// component is in the list of its class and of every base class but Component. The engine keeps
// the lists as components are added, enabled, disabled, their objects activated, deactivated
// and removed, so that finding the components of one class costs what that class has, not what
// the scene has.
// Depends on engine/core.
#pragma once
#include <compare>
#include <cstdint>
#include <deque>
#include <vector>

namespace fc {

class Component;
struct ClassInfo;

class ComponentsByType {
 public:
  // Where a component stands in the scene's order: its object's place, then its place on the object.
  struct Order {
    uint64_t object = 0;
    uint32_t component = 0;
    auto operator<=>(const Order&) const = default;
  };
  struct Entry {
    Order order;
    Component* component;
  };

  void Add(Component& c, Order order);
  void Remove(Component& c, Order order);
  // The live components of that class and of the classes derived from it, in the scene's order.
  // The reference stays valid while lists grow: a caller may read it by index while the scene
  // changes (it may then miss or repeat one that came or went).
  const std::vector<Entry>& Of(const ClassInfo& type) const;
  void Clear() { lists_.clear(); }

 private:
  // By ClassInfo::index; a deque, so that growing it moves no list.
  std::deque<std::vector<Entry>> lists_;
};

}  // namespace fc
