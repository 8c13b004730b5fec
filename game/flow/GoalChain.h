// The first run's goals, one after the other, so that a new player knows what to do: get the
// borrowed taxi at the dealer, sell one crate, drive to work, take a fare to the hotel. The goal
// under way shows on screen (goalPanel, goalText) until it is done; "GoalStep" in the store keeps
// where the player is, so a goal done is never asked again, and the death screen's erase starts
// the chain over. Skip ends it. What a goal asks for calls GoalChain::Reached when it happens.
// A scene names the goals that a player in it has done by being there (doneOnArrival: at work,
// the player came in the taxi and drove to work); the chain passes over them as they come up, so
// that it never asks for what cannot be done here, even on a fresh store or after the erase.
//
// While `oneLineWhile` shows (the driving controls), the panel shrinks to the goal's one line,
// `oneLineHeight` tall, under the same top edge, its words across it at `oneLineFontSize`, and
// hides `skipButton`: it covers less of the road.
//
// Markers read the goal under way here: goalName ("Sell a crate"; empty once all are done) and
// target, the scene's object for it (targets, one per goal; null where it lies in another scene).
//
// Depends on engine/core, engine/ui, game/flow (SaveKeys).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"

namespace fc {

class GoalChain : public Component {
  FC_COMPONENT(GoalChain, Component)
 public:
  enum Goal { GetTheTaxi, SellACrate, DriveToWork, TakeAFare, Done };
  static constexpr const char* kNames[] = {"Get the taxi", "Sell a crate", "Drive to work", "Take a fare"};
  static constexpr const char* kHints[] = {
      "Your borrowed taxi: tap Buy (it costs nothing), then Play",
      "Pick up a crate of goods (USE) and take it to the buyer",
      "Drive into the commute bay and go to work",
      "Accept a passenger, pick them up and drive them to the hotel",
  };

  Ref<GameObject> goalPanel;              // shown while a goal is under way
  Ref<Text> goalText;                     // "Goal 2 of 4: Sell a crate" and the hint
  std::vector<Ref<GameObject>> targets;   // this scene's object for each goal, in order
  std::vector<std::string> doneOnArrival;  // names of the goals a player here has done
  Ref<GameObject> oneLineWhile;           // while it shows, the panel is one line
  float oneLineHeight = 40;               // the panel's height then, reference pixels
  float oneLineFontSize = 26;             // the goal's words then
  Ref<GameObject> skipButton;             // hidden while the panel is one line

  // The goal was done: the chain moves on if it was the one under way ("Goal done: NAME" is
  // logged). Any other goal changes nothing.
  static void Reached(Engine& engine, Goal goal);
  // The goal under way, from the store (Done once all are done or skipped).
  static Goal Current(const Engine& engine);

  void Awake() override;
  void Update() override;
  // Bound to the panel's Skip button: no more goals.
  void Skip();

  // For markers: the goal under way ("" once all are done) and its object here, or nullptr.
  const std::string& goalName() const { return goalName_; }
  GameObject* target() const { return target_.get(); }
  // The scene's chain (the first found), or nullptr.
  static GoalChain* Find(const Engine& engine);

 private:
  std::string goalName_;
  bool DoneOnArrival(Goal goal) const;

  // The panel whole, or one line, as `oneLineWhile` shows or not.
  void ShowOneLine(bool oneLine);

  Ref<GameObject> target_;
  int shownStep_ = -1;  // the step the panel shows
  int shownOneLine_ = -1;  // the form it shows: -1 before the first
  Vec3 fullOffset_, fullSize_;          // the panel's whole rectangle, as the scene placed it
  Vec3 fullTextOffset_, fullTextSize_;  // ... and its words'
  float fullFontSize_ = 0;
};

}  // namespace fc
