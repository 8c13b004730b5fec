// The scene's live components (enabled, on an active object) by class, each class's list in the
// scene's order (SceneOrder.h). A component is in the list of its class and of every base class
// but Component. The engine keeps the lists as components are added, enabled, disabled, their
// objects activated, deactivated and removed, so that finding the components of one class costs
// what that class has, not what the scene has.
// Depends on engine/core.
#pragma once
#include <deque>

#include "engine/core/SceneOrder.h"

namespace fc {

class Component;
struct ClassInfo;

class ComponentsByType {
 public:
  using List = InSceneOrder<Component>;
  void Add(Component& c, SceneOrder order);
  void Remove(Component& c, SceneOrder order);
  // The live components of that class and of the classes derived from it. The reference stays
  // valid while lists grow: a caller may read it by index while the scene changes (it may then
  // miss or repeat one that came or went).
  const std::vector<List::Entry>& Of(const ClassInfo& type) const;
  void Clear() { lists_.clear(); }

 private:
  // By ClassInfo::index; a deque, so that growing it moves no list.
  std::deque<List> lists_;
};

}  // namespace fc
