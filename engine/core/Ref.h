// A reference to an object or component that reads as missing once its target is destroyed.
// Depends on the standard library only.
#pragma once
#include <cstddef>
#include <memory>

namespace fc {

// Every object and component owns one of these while it lives: what must not outlive it (a
// delayed call, a subscription) watches it.
using AliveToken = std::shared_ptr<const int>;

class RefList;

// One reference in its target's list. The target clears the list as it goes, so reading a
// reference reads the reference alone: a frame that follows an object's references touches no
// memory of their targets' but what it uses.
class RefLink {
 protected:
  RefLink() = default;
  ~RefLink() { detach(); }
  RefLink(const RefLink&) = delete;
  RefLink& operator=(const RefLink&) = delete;

  void attach(void* target, RefLink*& head) noexcept {
    target_ = target;
    next_ = head;
    prev_ = &head;
    if (next_) next_->prev_ = &next_;
    head = this;
  }
  // Joins the list of the target `other` refers to, right after it (its target's list is not
  // looked up).
  void attachBeside(const RefLink& other) noexcept {
    if (!other.target_) return;
    target_ = other.target_;
    next_ = other.next_;
    prev_ = &other.next_;
    if (next_) next_->prev_ = &next_;
    other.next_ = this;
  }
  // Takes other's place in its list; other is left empty.
  void takePlaceOf(RefLink& other) noexcept {
    target_ = other.target_;
    next_ = other.next_;
    prev_ = other.prev_;
    if (prev_) *prev_ = this;
    if (next_) next_->prev_ = &next_;
    other.target_ = nullptr;
    other.next_ = nullptr;
    other.prev_ = nullptr;
  }
  void detach() noexcept {
    if (prev_) {
      *prev_ = next_;
      if (next_) next_->prev_ = prev_;
    }
    target_ = nullptr;
    next_ = nullptr;
    prev_ = nullptr;
  }

  void* target_ = nullptr;
  mutable RefLink* next_ = nullptr;
  mutable RefLink** prev_ = nullptr;  // the next_ of the reference before, or the list's head

 private:
  friend class RefList;
};

// The references to one object or component, emptied (each reading as missing) when it goes.
class RefList {
 public:
  RefList() = default;
  ~RefList() { clear(); }
  RefList(const RefList&) = delete;
  RefList& operator=(const RefList&) = delete;

  RefLink*& head() const { return head_; }
  void clear() noexcept {
    while (head_) head_->detach();
  }

 private:
  mutable RefLink* head_ = nullptr;
};

template <class T>
class Ref : private RefLink {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { attachTo(target); }
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  Ref(const Ref& other) noexcept : RefLink() { attachBeside(other); }
  Ref(Ref&& other) noexcept : RefLink() { takePlaceOf(other); }
  Ref& operator=(const Ref& other) noexcept {
    if (this != &other) {
      detach();
      attachBeside(other);
    }
    return *this;
  }
  Ref& operator=(T* target) {
    detach();
    attachTo(target);
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      detach();
      takePlaceOf(other);
    }
    return *this;
  }

  T* get() const { return static_cast<T*>(target_); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return target_ != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { detach(); }

 private:
  void attachTo(T* target) {
    if (target) attach(static_cast<void*>(target), target->refList().head());
  }
};

}  // namespace fc
