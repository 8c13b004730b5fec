// Timed sequences and delayed/repeating calls of components, owned by the engine and run once a
// frame after the frame update (Engine.h). Both wait in scaled time. Depends on engine/core's
// coroutines, reflection (calls find their operation by name) and log.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace fc {

class Component;
class Log;
struct OpInfo;
struct Time;

class Scheduler {
 public:
  Scheduler(const Time& time, Log& log);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the sequence up to its first wait at once; 0 if it ended there.
  CoroutineId Start(const Component& owner, Task task);
  void Stop(const Component& owner, CoroutineId id);
  // Every sequence of the component (it was destroyed, or its object went inactive).
  void StopAll(const Component& owner);

  // `rate` < 0: once. The operation was found by the caller.
  void Invoke(Component& owner, const std::string& operation, const OpInfo& op, float delay, float rate);
  void Cancel(const Component& owner);
  void Cancel(const Component& owner, const std::string& operation);
  bool IsInvoking(const Component& owner, const std::string& operation) const;

  // A destroyed component: its sequences stop and its calls are never made.
  void Forget(const Component& owner);
  // The sequences and calls that are due, in the order they were started.
  void RunDue();
  // Frees every sequence without resuming it (the engine going away).
  void Clear();

 private:
  struct Routine;
  struct Invocation;
  void resume(size_t index);
  void reap();  // frees stopped sequences that are not running

  const Time& time_;
  Log& log_;
  std::vector<Routine> routines_;
  std::vector<Invocation> invocations_;
  CoroutineId nextId_ = 1;
  std::vector<size_t> running_;
};

}  // namespace fc
