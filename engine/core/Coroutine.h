// Timed sequences: coroutines of a component that wait in scaled game time.
//   Task Blink() { show(); co_await WaitForSeconds(1.2f); hide(); }
//   StartCoroutine(Blink());
// Depends on the standard library only.
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace fc {

struct WaitForSeconds {
  float seconds;
};
struct NextFrame {};

class Task {
 public:
  struct promise_type {
    double waitSeconds = 0;  // what the last suspension asked for; < 0 waits one frame
    std::exception_ptr error;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::suspend_always await_transform(WaitForSeconds w) {
      waitSeconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      waitSeconds = -1;
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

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
