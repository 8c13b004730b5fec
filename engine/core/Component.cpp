/*
 * Passes a component's requests on to the engine of its object: time, random numbers, log, timed
 * sequences and delayed calls. The component itself keeps little more than flags, and the engine's
 * scheduler is told which component asks. These calls go through object_, so they need a component
 * that is already on an object.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace fc {

ClassInfo& Component::StaticClass() {
  static ClassInfo& info = [] () -> ClassInfo& {
    static ClassInfo base;
    base.name = "Component";
    return base;
  }();
  return info;
}

Component::Component() = default;
Component::~Component() = default;

const AliveToken& Component::aliveToken() const {
  if (!alive_) alive_ = std::make_shared<const int>(0);
  return alive_;
}

const RefList& Component::refList() const { return refs_; }

const Time& Component::time() const { return engine().time(); }
Random& Component::random() const { return engine().random(); }
void Component::Log(const std::string& line) const { engine().log().Write(line); }

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Without an object only the flag is stored; with one, this may run Awake, OnEnable or OnDisable
  // before returning.
  if (object_) engine().RefreshComponent(*this);
}

// On an inactive object the task is destroyed without running a statement, since a Task starts
// suspended.
CoroutineId Component::StartCoroutine(Task task) {
  // Like the engine, a sequence cannot start on an object that is not active.
  if (!object_->activeInHierarchy()) return 0;
  return engine().scheduler().Start(*this, std::move(task));
}

void Component::StopCoroutine(CoroutineId id) { engine().scheduler().Stop(*this, id); }
void Component::StopAllCoroutines() { engine().scheduler().StopAll(*this); }

void Component::Invoke(const std::string& operation, float delay) { InvokeRepeating(operation, delay, -1); }

void Component::InvokeRepeating(const std::string& operation, float delay, float rate) {
  // Looked up in the actual class, whose operations include those copied from its bases.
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
