// A reference to an object or component that reads as missing once its target is destroyed.
// Depends on the standard library only.
#pragma once
#include <memory>

namespace fc {

// Every object and component owns one of these; references watch it.
using AliveToken = std::shared_ptr<const int>;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) alive_ = target->aliveToken();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return alive_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const int> alive_;
};

}  // namespace fc
