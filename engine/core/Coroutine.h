// Timed sequences: coroutines of a component that wait in scaled game time.
//   Task Blink() { show(); co_await WaitForSeconds(1.2f); hide(); }
//   StartCoroutine(Blink());
// Depends on the standard library only.
#pragma once
#include <exception>
#include <utility>
#if __has_include(<coroutine>)
#include <coroutine>
namespace fc::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace fc::coro
#else
// libc++ 13 (the web build's) has coroutines only in std::experimental.
#include <experimental/coroutine>
namespace fc::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace fc::coro
#endif

namespace fc {

struct WaitForSeconds {
  // A constructor, so that WaitForSeconds(x) compiles where aggregates take only braces.
  explicit WaitForSeconds(float seconds) : seconds(seconds) {}
  float seconds;
};
struct NextFrame {};

class Task {
 public:
  struct promise_type {
    double waitSeconds = 0;  // what the last suspension asked for; < 0 waits one frame
    std::exception_ptr error;
    Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    coro::suspend_always await_transform(WaitForSeconds w) {
      waitSeconds = w.seconds;
      return {};
    }
    coro::suspend_always await_transform(NextFrame) {
      waitSeconds = -1;
      return {};
    }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Task() {
    if (handle_) handle_.destroy();
  }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Identifies a started sequence, for StopCoroutine. 0 is none.
using CoroutineId = unsigned long long;

}  // namespace fc
