// The scene's order, in which finds by type and by tag give what they find: objects as they were
// made, then each object's components in their order; and a list kept in it.
// Depends on engine/core.
#pragma once
#include <algorithm>
#include <compare>
#include <cstdint>
#include <vector>

namespace fc {

// Where an object or a component stands in the scene's order: its object's place, then its
// place on the object (0 in a list of objects).
struct SceneOrder {
  uint64_t object = 0;
  uint32_t component = 0;
  auto operator<=>(const SceneOrder&) const = default;
};

template <class T>
class InSceneOrder {
 public:
  struct Entry {
    SceneOrder order;
    T* item;
  };
  void Add(T& item, SceneOrder order) {
    // Most come in the scene's order (a scene loading, an object made): at the end.
    if (entries_.empty() || entries_.back().order < order) {
      entries_.push_back({order, &item});
    } else {
      entries_.insert(std::lower_bound(entries_.begin(), entries_.end(), order, Before), Entry{order, &item});
    }
  }
  void Remove(T& item, SceneOrder order) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), order, Before);
    if (at != entries_.end() && at->item == &item) entries_.erase(at);
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  static bool Before(const Entry& e, SceneOrder o) { return e.order < o; }
  std::vector<Entry> entries_;
};

}  // namespace fc
