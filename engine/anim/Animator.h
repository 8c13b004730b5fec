// Animator: parameters (triggers, bools, floats, ints) and the current state of each layer.
// States are named "Layer.State"; a state's identifier is the hash of that full path.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fc {

int StringToHash(const std::string& name);

class Animator : public Component {
  FC_COMPONENT(Animator, Component)
 public:
  // Optional transitions: "FromState>ToState:parameter" (from "*" means any state).
  std::vector<std::string> transitions;
  std::string defaultState = "Base Layer.Idle";

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  bool IsTriggerSet(const std::string& name) const;
  int currentStateHash(int layer = 0) const;
  const std::string& currentState() const { return state_; }
  void Play(const std::string& fullPathState);
  // Every trigger fired, in order, for tests and the report.
  const std::vector<std::string>& firedTriggers() const { return fired_; }
  void Update() override;

 private:
  std::map<std::string, bool> bools_, triggers_;
  std::map<std::string, float> floats_;
  std::string state_;
  std::vector<std::string> fired_;
};

// Plays a timeline of a fixed duration; it reports its time and whether it plays.
class TimelinePlayer : public Component {
  FC_COMPONENT(TimelinePlayer, Component)
 public:
  float duration = 1;
  bool playOnAwake = false;
  void Play();
  void Stop();
  bool playing() const { return playing_; }
  double elapsed() const { return elapsed_; }
  void Update() override;
  void Start() override;

 private:
  bool playing_ = false;
  double elapsed_ = 0;
};

}  // namespace fc
