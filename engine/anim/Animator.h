// Animator: parameters (triggers, bools, floats, ints) and the current state of its layer.
// States are named by their full path "Layer.State" ("Base Layer.Attack_1"); a state's
// identifier is StringToHash of that path. Nothing is drawn: the state is what the game reads.
//
// Transitions, checked every frame in their order, the first that fits moving the state:
//   "From>To:condition"  From is a state ("Idle" stands for "Base Layer.Idle") or "*" (any
//                        state but To); condition is a trigger or bool parameter ("jump": the
//                        trigger is set, and is used up, or the bool is true), "!name" (the bool
//                        is false) or "@seconds" (the state has lasted that long, in game time).
//   "From>To"            no condition: at once.
// Triggers stay set until a transition uses them or ResetTrigger.
//
// Depends on engine/core.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Component.h"

namespace fc {

// A stable 32-bit hash (FNV-1a) of the text.
int StringToHash(const std::string& name);

class Animator : public Component {
  FC_COMPONENT(Animator, Component)
 public:
  std::vector<std::string> transitions;
  std::string defaultState = "Base Layer.Idle";

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  // The identifier of the current state's full path; only layer 0 exists.
  int currentStateHash(int layer = 0) const;
  const std::string& currentState() const;
  double stateTime() const { return stateTime_; }  // seconds in the current state
  void Play(const std::string& state);  // "Base Layer.Run", or "Run" for the base layer
  // Every trigger fired, in order, for tests and the report.
  const std::vector<std::string>& firedTriggers() const { return fired_; }
  // The parameters as "name=value" ("jump=trigger" while a trigger is set), for the report.
  std::vector<std::string> parameters() const;
  void Update() override;

  static std::string FullPath(const std::string& state);

 private:
  struct Transition {
    enum class When { Always, Parameter, BoolFalse, After } when = When::Always;
    std::string from, to, parameter;
    double seconds = 0;
  };
  const std::vector<Transition>& parsed();
  bool fits(const Transition& t);
  void enter(const std::string& state);

  std::map<std::string, bool, std::less<>> bools_, triggers_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::string state_;
  double stateTime_ = 0;
  std::vector<std::string> fired_;
  std::vector<Transition> parsed_;
  std::vector<std::string> parsedFrom_;  // the transitions parsed_ was made from
};

}  // namespace fc
