/*
 * Holds input as bit flags per button, key and mouse button, plus a list of touches sorted by
 * finger. Setters pass through press, which turns reports into held, down and up flags that the
 * getters test. Touch reports pass through applyTouch, which either changes the list or queues the
 * report in pending_. OnEndOfFrame clears what lasts one frame and then replays the queue, while
 * OnFixedStep clears the separate flag that physics steps read.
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
// Looks up without inserting, so asking for a name that was not reported gives 0, all flags clear,
// and does not grow the map.
template <class Map, class Key>
int StateOf(const Map& map, const Key& name) {
  auto it = map.find(name);
  return it == map.end() ? 0 : it->second;
}
bool Lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

// Flags change only when the held state does, so repeated down reports make no new press. A press
// and release within one frame goes 0, 11, 14: no longer held, yet both down and up read true.
void Input::press(int& state, bool down) {
  if (down && !(state & kHeld)) state |= kHeld | kDown | kDownSinceStep;
  if (!down && (state & kHeld)) state = (state & ~kHeld) | kUp;
}

// ---------------------------------------------------------------- axes, buttons, keys, mouse

float Input::GetAxis(const std::string& name) const {
  if (name == "Mouse X") return mouseDx_;
  if (name == "Mouse Y") return mouseDy_;
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}
void Input::SetAxis(const std::string& name, float value) {
  if (name == "Mouse X") {
    mouseDx_ = value;
  } else if (name == "Mouse Y") {
    mouseDy_ = value;
  } else {
    // Limited to -1..1, so 1.5 is stored as 1; mouse travel above is kept as given.
    axes_[name] = std::clamp(value, -1.0f, 1.0f);
  }
}

bool Input::GetButton(const std::string& name) const { return StateOf(buttons_, name) & kHeld; }
bool Input::GetButtonDown(const std::string& name) const { return StateOf(buttons_, name) & kDown; }
bool Input::GetButtonUp(const std::string& name) const { return StateOf(buttons_, name) & kUp; }
void Input::SetButton(const std::string& name, bool down) { press(buttons_[name], down); }

bool Input::GetKey(const std::string& key) const { return StateOf(keys_, key) & kHeld; }
bool Input::GetKeyDown(const std::string& key) const { return StateOf(keys_, key) & kDown; }
bool Input::GetKeyUp(const std::string& key) const { return StateOf(keys_, key) & kUp; }
// This flag outlives OnEndOfFrame, so a press in a frame without a physics step still reaches the
// next step.
bool Input::GetKeyDownSinceStep(const std::string& key) const { return StateOf(keys_, key) & kDownSinceStep; }
void Input::SetKey(const std::string& key, bool down) { press(keys_[key], down); }

const std::vector<std::string>& Input::KeyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (char c = 'A'; c <= 'Z'; c++) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; c++) n.emplace_back(1, c);
    for (int f = 1; f <= 12; f++) n.push_back("F" + std::to_string(f));
    for (const char* k : {"Space", "Return", "Escape", "Tab", "Backspace", "Delete", "LeftShift", "RightShift",
                          "LeftControl", "RightControl", "LeftAlt", "RightAlt", "Up", "Down", "Left", "Right"})
      n.emplace_back(k);
    return n;
  }();
  return names;
}
// The match is exact, including case: "Space" is a name, "space" is not.
bool Input::IsKeyName(const std::string& key) {
  const auto& names = KeyNames();
  return std::find(names.begin(), names.end(), key) != names.end();
}

bool Input::GetMouseButton(int button) const { return StateOf(mouseButtons_, button) & kHeld; }
bool Input::GetMouseButtonDown(int button) const { return StateOf(mouseButtons_, button) & kDown; }
bool Input::GetMouseButtonUp(int button) const { return StateOf(mouseButtons_, button) & kUp; }
void Input::SetMouseButton(int button, bool down) { press(mouseButtons_[button], down); }
void Input::AddMouseMove(float dx, float dy) {
  // Adds up, so several moves within a frame all count; SetAxis replaces the value instead.
  mouseDx_ += dx;
  mouseDy_ += dy;
}

// ---------------------------------------------------------------- touches

const Touch* Input::FindTouch(int fingerId) const {
  // The pointer leads into touches_ and holds until that list next changes.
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
    // An unknown finger lands as Began even if the report says moved or stationary.
    Touch t{fingerId, position, {}, TouchPhase::Began};
    // Goes in before the first higher id, which keeps the list in finger order.
    auto at = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& o) { return o.fingerId > fingerId; });
    touches_.insert(at, t);
    return;
  }
  Touch& t = *it;
  // A phase shows for one frame at least: a landing or a lift seen this frame holds the next change back.
  if (t.phase == TouchPhase::Began || Lifted(t.phase)) {
    // After a lift, only a new landing of the same finger is worth queueing.
    if (Lifted(t.phase) && phase != TouchPhase::Began) return;  // moving a lifted finger
    return defer();
  }
  // Summed over the frame's reports: x going 10, 13, 18 gives 8.
  t.deltaPosition = t.deltaPosition + (position - t.position);
  t.position = position;
  if (Lifted(phase)) {
    t.phase = phase;
  } else if (!(t.deltaPosition == Vec2{})) {
    // The summed movement decides, not the reported phase: a stationary report at a new position
    // shows as Moved.
    t.phase = TouchPhase::Moved;
  }
}

void Input::OnFixedStep(float) {
  for (auto& [name, state] : buttons_) state &= ~kDownSinceStep;
  for (auto& [name, state] : keys_) state &= ~kDownSinceStep;
  for (auto& [button, state] : mouseButtons_) state &= ~kDownSinceStep;
}

void Input::OnEndOfFrame() {
  for (auto& [name, state] : buttons_) state &= kHeld | kDownSinceStep;
  for (auto& [name, state] : keys_) state &= kHeld | kDownSinceStep;
  for (auto& [button, state] : mouseButtons_) state &= kHeld | kDownSinceStep;
  mouseDx_ = mouseDy_ = 0;
  // Removed before the replay, so a queued landing of the same finger finds its id free.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return Lifted(t.phase); }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  if (pending_.empty()) return;
  // applyTouch searches and appends to pending_, so the replay needs it empty; otherwise each
  // change would find itself waiting and be queued again.
  applying_.swap(pending_);
  pending_.clear();
  // What still has to wait is queued again in order. Two quick taps reported in one frame show as
  // Began, Ended, Began, Ended over four frames.
  for (const PendingTouch& p : applying_) applyTouch(p.fingerId, p.phase, p.position);
  applying_.clear();
}

}  // namespace fc
