/*
 * Turns key changes into input buttons, axes, joystick pushes and pointer events. OnKey records
 * the key in held_, and the actions, axes and joystick value are worked out from that array each
 * time, so overlapping keys need no counting. Steering keys return early; other keys go on to
 * Escape and the bound controls. Bindings and the Escape action are shared by all engines, while
 * held_ and holding_ belong to one.
 */
#include "engine/ui/DesktopControls.h"

#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

namespace fc {

namespace {
// The event sits at the centre of the control's rectangle; without a RectTransform the position
// stays as PointerEvent sets it.
PointerEvent EventFor(GameObject& control) {
  PointerEvent e;
  e.pointerId = -1;  // as scripted presses
  if (const RectTransform* rt = control.GetComponent<RectTransform>()) e.position = rt->screenRect().center();
  return e;
}

// A static inside the function is built on first use, so Bind works even when called before this
// file's own globals would be ready.
std::vector<DesktopControls::Binding>& Bindings() {
  static std::vector<DesktopControls::Binding> bindings;
  return bindings;
}

void (*&EscapeAction())(Engine&) {
  static void (*action)(Engine&) = nullptr;
  return action;
}
}  // namespace

// Keeps at most one entry per key, so the scan can stop at the first match: the same binding
// returns, a different one throws.
void DesktopControls::Bind(Key key, const std::string& control, Press press) {
  for (const Binding& b : Bindings()) {
    if (b.key != key) continue;
    if (b.control == control && b.press == press) return;
    throw std::logic_error(std::string("the key ") + KeyName(key) + " is bound twice");
  }
  Bindings().push_back({key, control, press});
}

const std::vector<DesktopControls::Binding>& DesktopControls::bindings() { return Bindings(); }

void DesktopControls::SetEscape(void (*action)(Engine&)) { EscapeAction() = action; }

void DesktopControls::send(const std::string& control, Engine::Pointer kind) {
  // Looked up for each event: an event may deactivate or replace the control.
  if (GameObject* target = engine().FindActiveByName(control)) engine().SendPointer(*target, kind, EventFor(*target));
}

const InputMap& DesktopControls::map() const { return Input::Of(engine()).map(); }

// One held key is enough, so letting go of one of two keys for an action leaves it held.
bool DesktopControls::actionHeld(Action action) const {
  for (Key k : map().actionKeys[static_cast<size_t>(action)])
    if (held_[static_cast<size_t>(k)]) return true;
  return false;
}

float DesktopControls::axisValue(Axis axis) const {
  bool negative = false, positive = false;
  for (const InputMap::KeyPair& pair : map().axisKeys[static_cast<size_t>(axis)]) {
    negative = negative || held_[static_cast<size_t>(pair.negative)];
    positive = positive || held_[static_cast<size_t>(pair.positive)];
  }
  return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

bool DesktopControls::steering() const {
  for (size_t k = 0; k < kKeyCount; k++)
    if (held_[k] && map().steers(static_cast<Key>(k))) return true;
  return false;
}

// W and D together give (1, 1), of length 1.41, cut to about (0.71, 0.71), so a diagonal is no
// faster than a single key.
Vec2 DesktopControls::direction() const {
  Vec2 v{axisValue(Axis::Horizontal), axisValue(Axis::Vertical)};
  const float l = v.length();
  return l > 1 ? v * (1 / l) : v;
}

void DesktopControls::OnKey(Key key, bool down) {
  // Must come first: actionHeld, direction and steering below all read held_.
  held_[static_cast<size_t>(key)] = down;
  Input& input = Input::Of(engine());
  const std::optional<Action> action = input.map().actionOf(key);
  if (action) input.SetButton(*action, actionHeld(*action));
  // The axes' keys and the run key steer, and press no control.
  if (input.map().steers(key) || action == Action::Run) {
    const Vec2 v = direction();
    input.SetAxis(Axis::Horizontal, v.x);
    input.SetAxis(Axis::Vertical, v.y);
    apply();
    return;
  }
  if (key == Key::Escape && down) {
    if (auto* escape = EscapeAction()) {
      escape(engine());
    } else {
      engine().Quit();
    }
  }
  for (const Binding& b : Bindings()) {
    if (b.key != key) continue;
    if (b.press == Press::Tap) {
      if (down) {
        send(b.control, Engine::Pointer::Down);
        send(b.control, Engine::Pointer::Up);
        send(b.control, Engine::Pointer::Click);
      }
    } else if (down) {
      // A hold sends no Click, on press or release.
      send(b.control, Engine::Pointer::Down);
    } else {
      send(b.control, Engine::Pointer::Exit);
      send(b.control, Engine::Pointer::Up);
    }
  }
}

void DesktopControls::apply() {
  // holding_ is what steering() said at the last call. After the last key is released one more
  // pass sends (0, 0); from then on this returns early and leaves the joystick to other callers,
  // such as a finger dragging it.
  if (!steering() && !holding_) return;
  Joystick* joystick = nullptr;
  if (GameObject* o = engine().FindWithTag("Joystick")) joystick = o->GetComponent<Joystick>();
  holding_ = steering();
  if (!joystick) return;
  const Vec2 v = joystickValue();
  joystick->SetValue(v.x, v.y);
}

}  // namespace fc
