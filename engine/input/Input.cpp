/*
 * Keeps buttons, keys and mouse buttons as bit flags, and turns finger reports into a list of
 * touches. Writes change the state directly; OnFixedStep ends only the since-step bit, while
 * OnEndOfFrame drops the down and up bits, zeroes mouse travel and ages the touches. Finger
 * reports go through applyTouch, which changes touches_ or queues in pending_; OnEndOfFrame
 * replays that queue through the same method.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace fc {

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "?";
}

namespace {
template <class Map, class K>
int StateOf(const Map& map, const K& name) {
  // Looks up without inserting, so a button not yet reported reads as 0: not held, down or up.
  auto it = map.find(name);
  return it == map.end() ? 0 : it->second;
}
bool Lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

// ---------------------------------------------------------------- axes, buttons, keys, mouse

float Input::GetAxis(Axis axis) const {
  if (axis == Axis::MouseX) return mouseDx_;
  if (axis == Axis::MouseY) return mouseDy_;
  return axes_[index(axis)];
}
void Input::SetAxis(Axis axis, float value) {
  if (axis == Axis::MouseX) {
    mouseDx_ = value;
  } else if (axis == Axis::MouseY) {
    mouseDy_ = value;
  } else {
    axes_[index(axis)] = std::clamp(value, -1.0f, 1.0f);
  }
}

bool Input::GetMouseButton(int button) const { return StateOf(mouseButtons_, button) & kHeld; }
bool Input::GetMouseButtonDown(int button) const { return StateOf(mouseButtons_, button) & kDown; }
bool Input::GetMouseButtonUp(int button) const { return StateOf(mouseButtons_, button) & kUp; }
void Input::SetMouseButton(int button, bool down) { press(mouseButtons_[button], down); }
void Input::AddMouseMove(float dx, float dy) {
  mouseDx_ += dx;
  mouseDy_ += dy;
}

// ---------------------------------------------------------------- touches

const Touch* Input::FindTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::SetTouch(int fingerId, TouchPhase phase, Vec2 position) { applyTouch(fingerId, phase, position); }

void Input::applyTouch(int fingerId, TouchPhase phase, Vec2 position) {
  auto defer = [&] { pending_.push_back({fingerId, phase, position}); };
  // Once a change of this finger waits, the later ones wait behind it.
  for (const PendingTouch& p : pending_)
    if (p.fingerId == fingerId) return defer();
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == touches_.end()) {
    if (Lifted(phase)) return;  // a finger that never landed
    // The first report of a finger lands as Began with no delta, even if it says Moved.
    Touch t{fingerId, position, {}, TouchPhase::Began};
    // Inserting before the first higher id keeps finger order: 2 goes between 1 and 5.
    auto at = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& o) { return o.fingerId > fingerId; });
    touches_.insert(at, t);
    return;
  }
  Touch& t = *it;
  // A phase shows for one frame at least: a landing or a lift seen this frame holds the next change back.
  if (t.phase == TouchPhase::Began || Lifted(t.phase)) {
    if (Lifted(t.phase) && phase != TouchPhase::Began) return;  // moving a lifted finger
    return defer();
  }
  // Adds up over the reports of one frame: x going 10, 12, 15 gives a delta of 5.
  t.deltaPosition = t.deltaPosition + (position - t.position);
  t.position = position;
  if (Lifted(phase)) {
    t.phase = phase;
  } else if (!(t.deltaPosition == Vec2{})) {
    t.phase = TouchPhase::Moved;
  }
}

void Input::OnFixedStep(float) {
  for (uint8_t& state : buttons_) state &= ~kDownSinceStep;
  for (uint8_t& state : keys_) state &= ~kDownSinceStep;
  for (auto& [button, state] : mouseButtons_) state &= ~kDownSinceStep;
}

void Input::OnEndOfFrame() {
  // kDownSinceStep outlives the frame, so a press in a frame without a physics step still reaches
  // the next step.
  for (uint8_t& state : buttons_) state &= kHeld | kDownSinceStep;
  for (uint8_t& state : keys_) state &= kHeld | kDownSinceStep;
  for (auto& [button, state] : mouseButtons_) state &= kHeld | kDownSinceStep;
  mouseDx_ = mouseDy_ = 0;
  // Lifted touches go before the replay, so a waiting Began of the same finger lands as a new
  // touch.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return Lifted(t.phase); }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  if (pending_.empty()) return;
  // applyTouch searches and appends to pending_, so the replay walks a separate list with pending_
  // emptied first. A finger that lands, lifts and lands again in one frame shows Began, then
  // Ended, and its second Began a frame later.
  applying_.swap(pending_);
  pending_.clear();
  for (const PendingTouch& p : applying_) applyTouch(p.fingerId, p.phase, p.position);
  applying_.clear();
}

}  // namespace fc
