/*
 * Keeps the player's place in a fixed list of goals as one number in the settings store, and
 * redraws the goal panel when that number or the panel's form changes. Reached and Skip only write
 * the number; Update reads it back each frame, passes over goals this scene counts as done, and
 * then refreshes the target, the name and the panel. Because the store is the only link, Reached
 * works without a GoalChain in the scene.
 */
#include "game/flow/GoalChain.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/flow/SaveKeys.h"

namespace fc {

void GoalChain::Bind(ClassBuilder<GoalChain>& c) {
  c.field("goalPanel", &GoalChain::goalPanel);
  c.field("goalText", &GoalChain::goalText);
  c.field("targets", &GoalChain::targets);
  c.field("doneOnArrival", &GoalChain::doneOnArrival);
  c.field("oneLineWhile", &GoalChain::oneLineWhile);
  c.field("oneLineHeight", &GoalChain::oneLineHeight);
  c.field("oneLineFontSize", &GoalChain::oneLineFontSize);
  c.field("skipButton", &GoalChain::skipButton);
  c.readOnly("goalName", &GoalChain::goalName_);
  c.readOnly("target", &GoalChain::target_);
  c.op("Skip", &GoalChain::Skip);
}

GoalChain* GoalChain::Find(const Engine& engine) { return engine.FindObjectOfType<GoalChain>(); }

// The clamp keeps the result a valid Goal whatever the store holds: a saved 7 reads as Done (4), a
// saved -1 as the first goal. With no store module the chain stands at its first goal.
GoalChain::Goal GoalChain::Current(const Engine& engine) {
  const SettingsStore* store = engine.findModule<SettingsStore>();
  const int step = store ? Read(*store, SaveKeys::GoalStep) : 0;
  return static_cast<Goal>(std::clamp(step, 0, static_cast<int>(Done)));
}

// Only the goal under way can advance the chain, so a repeated or early call changes nothing.
// Reaching SellACrate (1) while it is current stores 2, which makes DriveToWork current.
void GoalChain::Reached(Engine& engine, Goal goal) {
  if (goal == Done || Current(engine) != goal) return;
  Write(engine.module<SettingsStore>(), SaveKeys::GoalStep, static_cast<int>(goal) + 1);
  engine.log().Write(std::string("Goal done: ") + kNames[goal]);
}

void GoalChain::Skip() {
  if (Current(engine()) == Done) return;
  Write(Store(*this), SaveKeys::GoalStep, static_cast<int>(Done));
  Log("Goals skipped");
}

void GoalChain::Awake() {
  for (const std::string& name : doneOnArrival)
    if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames))
      Log("GoalChain.doneOnArrival: no goal named \"" + name + "\"");
  // The scene's own layout is kept here, before Update can shrink the panel, because ShowOneLine
  // computes both forms from it.
  if (const RectTransform* rt = goalPanel ? goalPanel->GetComponent<RectTransform>() : nullptr) {
    fullOffset_ = rt->offset;
    fullSize_ = rt->size;
  }
  if (const RectTransform* rt = goalText ? goalText->GetComponent<RectTransform>() : nullptr) {
    fullTextOffset_ = rt->offset;
    fullTextSize_ = rt->size;
  }
  if (goalText) fullFontSize_ = goalText->fontSize;
}

bool GoalChain::DoneOnArrival(Goal goal) const {
  return goal != Done && std::find(doneOnArrival.begin(), doneOnArrival.end(), kNames[goal]) != doneOnArrival.end();
}

void GoalChain::Update() {
  Goal goal = Current(engine());
  // Each pass stores the next step and reads it again, so several goals can be passed in one
  // frame: with the first three listed, a fresh store goes from 0 to 3. It ends at Done at the
  // latest, which DoneOnArrival never accepts.
  for (; DoneOnArrival(goal); goal = Current(engine())) Reached(engine(), goal);
  target_ = goal != Done && goal < static_cast<int>(targets.size()) ? targets[goal].get() : nullptr;
  const int oneLine = oneLineWhile && oneLineWhile->activeInHierarchy();
  // The target above is refreshed every frame; the widgets are touched only on a change. Both
  // shown values start at -1, so the first Update always draws.
  if (shownStep_ == goal && shownOneLine_ == oneLine) return;
  shownStep_ = goal;
  shownOneLine_ = oneLine;
  goalName_ = goal == Done ? "" : kNames[goal];
  if (goalPanel) goalPanel->SetActive(goal != Done);
  // kNames and kHints have no entry for Done, so the text below must not be built for it.
  if (goal == Done) return;
  ShowOneLine(oneLine);
  if (Text* text = goalText.get()) {
    text->text = "Goal " + std::to_string(goal + 1) + " of 4: " + kNames[goal];
    if (!oneLine) text->text += std::string("\n") + kHints[goal];
  }
}

void GoalChain::ShowOneLine(bool oneLine) {
  if (skipButton) skipButton->SetActive(!oneLine);
  RectTransform* panel = goalPanel ? goalPanel->GetComponent<RectTransform>() : nullptr;
  if (!panel) return;
  const float height = oneLine ? oneLineHeight : fullSize_.y;
  panel->size = {fullSize_.x, height, fullSize_.z};
  // Half the lost height is added to the offset: shrinking from 120 to 40 moves the panel by 40.
  panel->offset = {fullOffset_.x, fullOffset_.y + (fullSize_.y - height) / 2, fullOffset_.z};  // the top edge stays
  if (RectTransform* text = goalText ? goalText->GetComponent<RectTransform>() : nullptr) {
    text->offset = oneLine ? Vec3{} : fullTextOffset_;
    text->size = oneLine ? Vec3{fullSize_.x - 8, height - 4, 0} : fullTextSize_;
  }
  if (goalText) goalText->fontSize = oneLine ? oneLineFontSize : fullFontSize_;
}

}  // namespace fc
