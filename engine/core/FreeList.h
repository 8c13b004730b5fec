// Blocks of one size given back for reuse, linked through their own first bytes: the pools of
// components and of Bullet's small blocks keep one for each size they hand out.
// Depends on the standard library only.
#pragma once
#include <new>

namespace fc {

class FreeList {
 public:
  bool empty() const { return !head_; }
  void* pop() {
    Block* b = head_;
    head_ = b->next;
    return b;
  }
  void push(void* p) { head_ = new (p) Block{head_}; }

 private:
  struct Block {
    Block* next;
  };
  Block* head_ = nullptr;
};

}  // namespace fc
