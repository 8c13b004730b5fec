/*
 * Runs a small state machine driven by named parameters. The setters store values in maps; Update
 * advances the state's time, then tests the transitions in order and enters the first that fits.
 * The transition texts are parsed into parsed_ only when the list has changed. States are compared
 * as full paths, which FullPath builds.
 */
#include "engine/anim/Animator.h"

#include <cstdint>
#include <cstdlib>

#include "engine/core/Engine.h"

namespace fc {

int StringToHash(const std::string& name) {
  uint32_t h = 2166136261u;
  // Bytes go in as unsigned char, so text outside ASCII hashes the same whether plain char is
  // signed or not.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::Bind(ClassBuilder<Animator>& c) {
  c.field("transitions", &Animator::transitions)
      .field("defaultState", &Animator::defaultState)
      .property("currentState", &Animator::currentState)
      .property("parameters", &Animator::parameters)
      .property("firedTriggers", &Animator::firedTriggers)
      .op("SetTrigger", &Animator::SetTrigger)
      .op("ResetTrigger", &Animator::ResetTrigger)
      .op("Play", &Animator::Play);
}

std::string Animator::FullPath(const std::string& state) {
  return state.find('.') == std::string::npos ? "Base Layer." + state : state;
}

void Animator::SetTrigger(const std::string& name) {
  triggers_[name] = true;
  fired_.push_back(name);
}
void Animator::ResetTrigger(const std::string& name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}
bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
void Animator::SetFloat(const std::string& name, float value) { floats_[name] = value; }
float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}
void Animator::SetInteger(const std::string& name, int value) { ints_[name] = value; }
int Animator::GetInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

// Until enter() has run, this is defaultState exactly as written, so it has to be a full path to
// match a transition's From.
const std::string& Animator::currentState() const { return state_.empty() ? defaultState : state_; }
int Animator::currentStateHash(int /*layer*/) const { return StringToHash(currentState()); }

void Animator::enter(const std::string& state) {
  state_ = FullPath(state);
  stateTime_ = 0;
}
void Animator::Play(const std::string& state) { enter(state); }

std::vector<std::string> Animator::parameters() const {
  std::vector<std::string> out;
  for (const auto& [n, v] : triggers_)
    if (v) out.push_back(n + "=trigger");
  for (const auto& [n, v] : bools_) out.push_back(n + (v ? "=true" : "=false"));
  for (const auto& [n, v] : floats_) out.push_back(n + "=" + Json(v).dump());
  for (const auto& [n, v] : ints_) out.push_back(n + "=" + std::to_string(v));
  return out;
}

const std::vector<Animator::Transition>& Animator::parsed() {
  // Comparing the whole list picks up a change at the next Update, and a malformed entry is logged
  // once per change, not every frame.
  if (parsedFrom_ == transitions) return parsed_;
  parsedFrom_ = transitions;
  parsed_.clear();
  for (const std::string& text : transitions) {
    size_t arrow = text.find('>');
    if (arrow == std::string::npos) {
      Log("Animator transition \"" + text + "\" is not From>To[:condition]");
      continue;
    }
    // The search starts at the arrow: "Idle>Run:jump" has the arrow at 4 and the colon at 8, so To
    // is the 3 characters from 5 and the condition is "jump".
    size_t colon = text.find(':', arrow);
    Transition t;
    t.from = text.substr(0, arrow);
    t.to = FullPath(text.substr(arrow + 1, colon == std::string::npos ? std::string::npos : colon - arrow - 1));
    std::string condition = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    using When = Transition::When;
    if (condition.empty()) {
      t.when = When::Always;
    } else if (condition[0] == '@') {
      t.when = When::After;
      t.seconds = std::strtod(condition.c_str() + 1, nullptr);
    } else if (condition[0] == '!') {
      t.when = When::BoolFalse;
      t.parameter = condition.substr(1);
    } else {
      t.when = When::Parameter;
      t.parameter = condition;
    }
    // "*" stays bare because fits() looks for that exact text.
    if (t.from != "*") t.from = FullPath(t.from);
    parsed_.push_back(std::move(t));
  }
  return parsed_;
}

bool Animator::fits(const Transition& t) {
  const std::string& now = currentState();
  if (t.from == "*" ? now == t.to : now != t.from) return false;
  using When = Transition::When;
  switch (t.when) {
    case When::Always: return true;
    // The margin absorbs rounding in the summed frame times: ten steps of 0.1 in double give
    // 0.9999999999999999, which still passes "@1".
    case When::After: return stateTime_ + 1e-9 >= t.seconds;
    case When::BoolFalse: return !GetBool(t.parameter);
    case When::Parameter:
      // The state test above comes first, so a trigger is used up only by a transition that can
      // leave the current state. A set trigger goes before a bool of the same name.
      if (auto it = triggers_.find(t.parameter); it != triggers_.end() && it->second) {
        it->second = false;  // used up
        return true;
      }
      return GetBool(t.parameter);
  }
  return false;
}

void Animator::Update() {
  stateTime_ += time().deltaTime;
  if (transitions.empty()) return;
  for (const Transition& t : parsed())
    if (fits(t)) {
      enter(t.to);
      // One move a frame: going on would test later transitions against the new state.
      break;
    }
}

}  // namespace fc
