#include "engine/core/Component.h"

#include <algorithm>
#include <new>
#if __has_include(<memory_resource>)
#include <memory_resource>
#define FC_POOLED_TOKENS
#endif
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/FreeList.h"

namespace fc {

ClassInfo& Component::StaticClass() {
  static ClassInfo& info = [] () -> ClassInfo& {
    static ClassInfo base;
    base.name = "Component";
    return base;
  }();
  return info;
}

namespace {
// Size classes of kBlockBytes up to 1 KiB, all taking memory from one run of growing chunks, in the
// order the components are made: an object's components lie side by side, and the next
// object's after them, so that a frame's passes over a large scene walk one stream of memory
// (a pool for each size would make them follow as many streams at once as an object has kinds
// of component). Each class reuses what its components give back. Blocks are multiples of 16
// bytes from a chunk's aligned start, so a type aligned to 16 is too. Larger components use the
// ordinary heap, and so does every component in a build for the sanitizers, which cannot see
// inside a chunk.
class ComponentPool {
 public:
  void* allocate(std::size_t size) {
    if (kHeapBlocks || size > kLargest) return ::operator new(size);
    FreeList& given = given_[index(size)];
    if (!given.empty()) return given.pop();
    const std::size_t bytes = Component::BlockSize(size);
    if (cursor_ + bytes > end_) {
      chunkBytes_ = std::min<std::size_t>(chunkBytes_ ? chunkBytes_ * 2 : kFirstChunk, kMaxChunk);
      cursor_ = static_cast<char*>(::operator new(chunkBytes_));
      end_ = cursor_ + chunkBytes_;
    }
    void* p = cursor_;
    cursor_ += bytes;
    return p;
  }
  void deallocate(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (kHeapBlocks || size > kLargest) {
      ::operator delete(p);
      return;
    }
    given_[index(size)].push(p);
  }

 private:
#ifdef FARECITY_HEAP_BLOCKS
  static constexpr bool kHeapBlocks = true;
#else
  static constexpr bool kHeapBlocks = false;
#endif
  static constexpr std::size_t kLargest = 1024, kFirstChunk = 16 * 1024, kMaxChunk = 256 * 1024;
  static std::size_t index(std::size_t size) { return size ? (size - 1) / Component::kBlockBytes : 0; }
  FreeList given_[kLargest / Component::kBlockBytes];  // for each size class
  char* cursor_ = nullptr;
  char* end_ = nullptr;
  std::size_t chunkBytes_ = 0;
};

ComponentPool& Pool() {
  static ComponentPool* pool = new ComponentPool();  // never destroyed: components may outlive statics
  return *pool;
}
}  // namespace

void* Component::operator new(std::size_t size) { return Pool().allocate(size); }
void Component::operator delete(void* p, std::size_t size) noexcept { Pool().deallocate(p, size); }

namespace {
// Every component's alive token and the list of references to it, by its address. Out of the
// component, so that the frame update does not walk them with every component; an entry keeps
// its address while the table grows. The table's nodes and the tokens come from pools of their
// own: in the ordinary heap they would lie between each object's other blocks and spread a
// scene's objects apart. A token is made when something first asks for it: most components are
// only ever watched through references.
// Never destroyed, like the component pool: delayed calls may outlive every component.
struct ComponentWatch {
  AliveToken token;
  RefList refs;
};
#ifndef FC_POOLED_TOKENS
// libc++ 13 (the web build's) has no std::pmr: the table and the tokens in the ordinary heap.
struct TokenTable {
  std::unordered_map<const Component*, ComponentWatch> entries;
};
AliveToken NewToken(TokenTable&) { return std::make_shared<const int>(0); }
#else
struct TokenTable {
#ifdef FARECITY_HEAP_BLOCKS
  std::pmr::memory_resource* memory = std::pmr::new_delete_resource();
  std::pmr::memory_resource* tokenMemory = memory;
#else
  std::pmr::unsynchronized_pool_resource pool, tokenPool;
  std::pmr::memory_resource* memory = &pool;
  std::pmr::memory_resource* tokenMemory = &tokenPool;
#endif
  std::pmr::unordered_map<const Component*, ComponentWatch> entries{memory};
};
AliveToken NewToken(TokenTable& t) {
  return std::allocate_shared<const int>(std::pmr::polymorphic_allocator<int>(t.tokenMemory), 0);
}
#endif
TokenTable& Tokens() {
  static auto* table = new TokenTable();
  return *table;
}
}  // namespace

Component::Component() { Tokens().entries.try_emplace(this); }
// The token and the references go with the component, after its derived parts, as they did as
// members.
Component::~Component() { Tokens().entries.erase(this); }

const AliveToken& Component::aliveToken() const {
  TokenTable& t = Tokens();
  AliveToken& token = t.entries.find(this)->second.token;
  if (!token) token = NewToken(t);
  return token;
}

const RefList& Component::refList() const { return Tokens().entries.find(this)->second.refs; }

const Time& Component::time() const { return engine().time(); }
Random& Component::random() const { return engine().random(); }
void Component::Log(const std::string& line) const { engine().log().Write(line); }

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (object_) engine().RefreshComponent(*this);
}

CoroutineId Component::StartCoroutine(Task task) {
  // Like the engine, a sequence cannot start on an object that is not active.
  if (!object_->activeInHierarchy()) return 0;
  return engine().scheduler().Start(*this, std::move(task));
}

void Component::StopCoroutine(CoroutineId id) { engine().scheduler().Stop(*this, id); }
void Component::StopAllCoroutines() { engine().scheduler().StopAll(*this); }

void Component::Invoke(const std::string& operation, float delay) { InvokeRepeating(operation, delay, -1); }

void Component::InvokeRepeating(const std::string& operation, float delay, float rate) {
  const OpInfo* op = classInfo().op(operation);
  if (!op) {
    Log("Trying to Invoke method: " + classInfo().name + "." + operation + " couldn't be called.");
    return;
  }
  engine().scheduler().Invoke(*this, operation, *op, delay, rate);
}

void Component::CancelInvoke() { engine().scheduler().Cancel(*this); }
void Component::CancelInvoke(const std::string& operation) { engine().scheduler().Cancel(*this, operation); }
bool Component::IsInvoking(const std::string& operation) const {
  return engine().scheduler().IsInvoking(*this, operation);
}

}  // namespace fc
