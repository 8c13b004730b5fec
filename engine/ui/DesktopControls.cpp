#include "engine/ui/DesktopControls.h"

#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

namespace fc {

namespace {
PointerEvent EventFor(GameObject& control) {
  PointerEvent e;
  e.pointerId = -1;  // as scripted presses
  if (const RectTransform* rt = control.GetComponent<RectTransform>()) e.position = rt->screenRect().center();
  return e;
}

std::vector<DesktopControls::Binding>& Bindings() {
  static std::vector<DesktopControls::Binding> bindings;
  return bindings;
}

void (*&EscapeAction())(Engine&) {
  static void (*action)(Engine&) = nullptr;
  return action;
}
}  // namespace

void DesktopControls::Bind(const std::string& key, const std::string& control, Press press) {
  for (const Binding& b : Bindings()) {
    if (b.key != key) continue;
    if (b.control == control && b.press == press) return;
    throw std::logic_error("the key " + key + " is bound twice");
  }
  Bindings().push_back({key, control, press});
}

const std::vector<DesktopControls::Binding>& DesktopControls::bindings() { return Bindings(); }

void DesktopControls::SetEscape(void (*action)(Engine&)) { EscapeAction() = action; }

void DesktopControls::send(const std::string& control, Engine::Pointer kind) {
  // Looked up for each event: an event may deactivate or replace the control.
  if (GameObject* target = engine().FindActiveByName(control)) engine().SendPointer(*target, kind, EventFor(*target));
}

Vec2 DesktopControls::direction() const {
  Vec2 v{(right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f), (up_ ? 1.0f : 0.0f) - (down_ ? 1.0f : 0.0f)};
  const float l = v.length();
  return l > 1 ? v * (1 / l) : v;
}

void DesktopControls::OnKey(const std::string& key, bool down) {
  bool direction = true;
  if (key == "W") w_ = down;
  else if (key == "A") a_ = down;
  else if (key == "S") s_ = down;
  else if (key == "D") d_ = down;
  else if (key == "Up") arrowUp_ = down;
  else if (key == "Down") arrowDown_ = down;
  else if (key == "Left") arrowLeft_ = down;
  else if (key == "Right") arrowRight_ = down;
  else if (key == "LeftShift") run_ = down;
  else direction = false;
  if (direction) {
    up_ = w_ || arrowUp_;
    down_ = s_ || arrowDown_;
    left_ = a_ || arrowLeft_;
    right_ = d_ || arrowRight_;
    Input& input = Input::Of(engine());
    const Vec2 v = this->direction();
    input.SetAxis("Horizontal", v.x);
    input.SetAxis("Vertical", v.y);
    apply();
    return;
  }
  if (key == "Space") Input::Of(engine()).SetButton("Jump", down);
  if (key == "Escape" && down) {
    if (auto* action = EscapeAction()) {
      action(engine());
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
      send(b.control, Engine::Pointer::Down);
    } else {
      send(b.control, Engine::Pointer::Exit);
      send(b.control, Engine::Pointer::Up);
    }
  }
}

void DesktopControls::apply() {
  if (!steering() && !holding_) return;
  Joystick* joystick = nullptr;
  if (GameObject* o = engine().FindWithTag("Joystick")) joystick = o->GetComponent<Joystick>();
  holding_ = steering();
  if (!joystick) return;
  const Vec2 v = joystickValue();
  joystick->SetValue(v.x, v.y);
}

}  // namespace fc
