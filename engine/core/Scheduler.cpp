/*
 * Resumes components' coroutines and makes their delayed calls once the scaled clock reaches them.
 * Start runs a coroutine to its first wait, resume notes when it may go on, and RunDue takes it up
 * from there, then makes the calls that are due. Stopping or cancelling just marks an entry dead,
 * because it may be in use further up the stack; RunDue removes it later. Running code may add
 * entries, so both lists are walked by index.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace fc {

namespace {
// Slack for clock sums that land just short: a call due at 0.5 is made at 0.4999995.
constexpr double kTimeEpsilon = 1e-6;

// What an exception says, for a log line; anything thrown ends the sequence or call, never the run.
std::string Reason(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return std::string(": ") + e.what();
  } catch (...) {
    return "";
  }
}
}  // namespace

struct Scheduler::Routine {
  const Component* owner;
  Task::Handle handle;
  CoroutineId id;
  double resumeAt = 0;
  long long notBeforeFrame = 0;
  // Can be set while the handle is still live; RunDue erases the entry once the handle is empty
  // too.
  bool dead = false;
};

struct Scheduler::Invocation {
  Component* owner;
  // RunDue drops the call once this has expired, before it touches owner.
  std::weak_ptr<const int> alive;
  std::string operation;
  const OpInfo* op;  // found once, when the call is made
  double due;
  float rate;  // < 0: once
  bool dead = false;
};

Scheduler::Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}
Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  invocations_.clear();
}

CoroutineId Scheduler::Start(const Component& owner, Task task) {
  Task::Handle h = task.release();
  if (!h) return 0;
  CoroutineId id = nextId_++;
  routines_.push_back(Routine{&owner, h, id});
  resume(routines_.size() - 1);
  return id;
}

void Scheduler::resume(size_t index) {
  Task::Handle h = routines_[index].handle;
  running_.push_back(index);
  h.resume();
  running_.pop_back();
  // Looked up after the resume, since a sequence that starts another may have moved the vector's
  // storage.
  Routine& r = routines_[index];
  if (h.promise().error) {
    log_.Write("Timed sequence failed" + Reason(h.promise().error));
    r.dead = true;
  }
  if (h.done() || r.dead) {
    r.dead = true;
    // Emptied before destroy, so a reap set off by a destructor inside the coroutine does not free
    // it twice.
    r.handle = {};
    h.destroy();
    return;
  }
  double wait = h.promise().waitSeconds;
  r.notBeforeFrame = time_.frameCount + 1;
  // A negative wait leaves just the frame gate. Waiting 0.5 at time 2 in frame 10 gives 2.5 and
  // frame 11.
  r.resumeAt = wait < 0 ? 0 : time_.time + wait;
}

void Scheduler::reap() {
  for (size_t i = 0; i < routines_.size(); i++) {
    Routine& r = routines_[i];
    if (!r.dead || !r.handle) continue;
    // A coroutine that is still executing cannot be destroyed; resume does it once control is
    // back.
    if (std::find(running_.begin(), running_.end(), i) != running_.end()) continue;
    r.handle.destroy();
    r.handle = {};
  }
}

void Scheduler::Stop(const Component& owner, CoroutineId id) {
  for (auto& r : routines_)
    if (r.id == id && r.owner == &owner) r.dead = true;
  reap();
}

void Scheduler::StopAll(const Component& owner) {
  bool any = false;
  for (auto& r : routines_)
    if (r.owner == &owner && !r.dead) r.dead = any = true;
  if (any) reap();
}

void Scheduler::Invoke(Component& owner, const std::string& operation, const OpInfo& op, float delay, float rate) {
  // A rate of 0 becomes 0.0001, so that a repeat's due time still moves forward.
  invocations_.push_back(Invocation{&owner, owner.aliveToken(), operation, &op, time_.time + delay,
                                    rate < 0 ? -1.0f : std::max(rate, 1e-4f)});
}

void Scheduler::Cancel(const Component& owner) {
  for (auto& inv : invocations_)
    if (inv.owner == &owner) inv.dead = true;
}

void Scheduler::Cancel(const Component& owner, const std::string& operation) {
  for (auto& inv : invocations_)
    if (inv.owner == &owner && inv.operation == operation) inv.dead = true;
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& operation) const {
  for (const auto& inv : invocations_)
    if (inv.owner == &owner && !inv.dead && inv.operation == operation) return true;
  return false;
}

void Scheduler::Forget(const Component& owner) {
  StopAll(owner);
  Cancel(owner);
}

void Scheduler::RunDue() {
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; i++) {
    const Routine& r = routines_[i];
    if (r.dead || time_.frameCount < r.notBeforeFrame || time_.time + kTimeEpsilon < r.resumeAt) continue;
    resume(i);
  }
  // Erasing shifts the indexes, and running_ holds some while a sequence is on the stack.
  if (running_.empty())
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Routine& r) { return r.dead && !r.handle; }),
                    routines_.end());

  const size_t calls = invocations_.size();
  for (size_t i = 0; i < calls; i++) {
    if (invocations_[i].dead || invocations_[i].alive.expired()) {
      invocations_[i].dead = true;
      continue;
    }
    if (time_.time + kTimeEpsilon < invocations_[i].due) continue;
    // Copied out first: the call may add calls, and so move this one.
    Component& owner = *invocations_[i].owner;
    const OpInfo* op = invocations_[i].op;
    if (invocations_[i].rate < 0) {
      invocations_[i].dead = true;
    } else {
      // Counted from the due time, so lateness does not add up: due at 1 with rate 0.5 and made at
      // 1.02, the next is due at 1.5. After a long frame, missed calls are made one per run.
      invocations_[i].due += invocations_[i].rate;
    }
    static const Json kNoArgument;
    try {
      op->call(owner, kNoArgument);
    } catch (...) {
      log_.Write("Delayed call " + owner.classInfo().name + "." + op->name + " failed" +
                 Reason(std::current_exception()));
    }
  }
  invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(), [](const Invocation& v) { return v.dead; }),
                     invocations_.end());
}

}  // namespace fc
