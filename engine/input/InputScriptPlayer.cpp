/*
 * Replays a timed script of input and advert events into the running engine. Play stores the
 * script and rewinds a cursor; the input phase then moves that cursor past the events that are due
 * and hands them one at a time to a dispatcher, which sends them on to Input, the advertising
 * module, an object's operation or a simulated finger. A joystick value and the list of pressed
 * controls outlive the event that set them, so later frames and later lines depend on them. Lines
 * that find no target are logged and playback goes on.
 */
#include "engine/input/InputScriptPlayer.h"

#include <algorithm>

#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "game/services/Advertising.h"

namespace fc {

InputScriptPlayer::InputScriptPlayer(Engine& engine) : EngineModule(engine) {
  // Made before this module, so that they exist when a script line needs them.
  engine.module<Input>();
  engine.module<PointerRouter>();
  engine.module<Advertising>();
}

// Event times are compared with the engine's clock, not with the moment of this call: a script
// started at 10 s applies its 0.0 line in the next input phase and its 12.0 line at 12 s.
void InputScriptPlayer::Play(InputScript script) {
  script_ = std::move(script);
  next_ = 0;
}

void InputScriptPlayer::note(const ScriptEvent& e, const std::string& what) {
  engine().log().Write("Input script " + script_.source + ":" + std::to_string(e.line) + ": " + what);
}

Joystick* InputScriptPlayer::findJoystick() {
  // The remembered joystick serves only while it is active; otherwise the search runs again, each
  // frame if need be.
  if (Joystick* j = joystick_.get(); j && j->gameObject().activeInHierarchy()) return j;
  Joystick* found = nullptr;
  if (GameObject* tagged = engine().FindWithTag("Joystick")) found = tagged->GetComponent<Joystick>();
  if (!found) found = engine().FindObjectOfType<Joystick>();
  joystick_ = found;
  return found;
}

void InputScriptPlayer::OnInput() {
  const double now = engine().time().unscaledTime;
  bool pointers = false;
  while (next_ < script_.events.size() && script_.events[next_].time <= now + 1e-9) {
    const ScriptEvent& e = script_.events[next_++];
    using Kind = ScriptEvent::Kind;
    // A mouse move alone does not ask for the extra routing pass below.
    pointers |= e.kind == Kind::Touch || e.kind == Kind::MouseButton || e.kind == Kind::MousePosition;
    apply(e);
  }
  if (holding_)
    if (Joystick* j = findJoystick()) j->SetValue(held_.x, held_.y);
  // The router has had its turn this frame already; let it see what the script changed.
  if (pointers) PointerRouter::Of(engine()).Route();
}

// Also drops controls that have since been destroyed, and removes a control pressed twice in one
// go, so a single "up" ends both presses.
bool InputScriptPlayer::forget(const GameObject* control) {
  bool found = false;
  pressed_.erase(std::remove_if(pressed_.begin(), pressed_.end(),
                                [&](const Ref<GameObject>& r) {
                                  found |= r.get() == control;
                                  return !r || r.get() == control;
                                }),
                 pressed_.end());
  return found;
}

void InputScriptPlayer::pointer(const ScriptEvent& e) {
  using Kind = ScriptEvent::Kind;
  GameObject* control = engine().Find(e.target);
  if (!control) {
    note(e, "no active control \"" + e.target + "\"");
    return;
  }
  // A handler may destroy the control partway through the sequence; the later events are then
  // dropped.
  Ref<GameObject> alive = control;
  PointerEvent ev;
  if (const RectTransform* rect = control->GetComponent<RectTransform>()) ev.position = rect->screenRect().center();
  auto send = [&](Engine::Pointer kind) {
    if (alive) engine().SendPointer(*control, kind, ev);
  };
  if (e.kind == Kind::PointerDown || e.kind == Kind::Click) {
    pressed_.push_back(control);
    send(Engine::Pointer::Enter);
    send(Engine::Pointer::Down);
  }
  if (e.kind == Kind::PointerUp || e.kind == Kind::Click) {
    // Without an earlier "down", or after a "leave", this is false and the control gets Up alone.
    // A click line has just added the control, so it gets Enter, Down, Up, Click, Exit.
    bool over = forget(control);
    send(Engine::Pointer::Up);
    if (over) {
      send(Engine::Pointer::Click);
      send(Engine::Pointer::Exit);
    }
  }
  if (e.kind == Kind::PointerLeave) {
    forget(control);
    send(Engine::Pointer::Exit);
  }
}

void InputScriptPlayer::apply(const ScriptEvent& e) {
  using Kind = ScriptEvent::Kind;
  Input& input = Input::Of(engine());
  switch (e.kind) {
    case Kind::Joystick:
      held_ = {e.x, e.y};
      // Zero stops the per-frame hold, so the line below must still deliver that zero once.
      holding_ = !(held_ == Vec2{});
      if (Joystick* j = findJoystick()) j->SetValue(e.x, e.y);  // else it waits for a joystick
      break;
    case Kind::PointerDown:
    case Kind::PointerUp:
    case Kind::PointerLeave:
    case Kind::Click:
      pointer(e);
      break;
    case Kind::Key: input.SetKey(e.name, e.down); break;
    case Kind::Button: input.SetButton(e.name, e.down); break;
    case Kind::Axis: input.SetAxis(e.name, e.x); break;
    case Kind::Touch: input.SetTouch(e.id, e.phase, {e.x, e.y}); break;
    case Kind::MouseMove: input.AddMouseMove(e.x, e.y); break;
    case Kind::MouseButton: input.SetMouseButton(e.id, e.down); break;
    case Kind::MousePosition: input.mousePosition = {e.x, e.y}; break;
    case Kind::Call: {
      GameObject* target = engine().Find(e.target);
      // Calls get a second lookup that pointer lines do not.
      if (!target) target = engine().findObject(e.target);
      if (!target) {
        note(e, "call " + e.name + ": no object \"" + e.target + "\"");
        break;
      }
      std::string error;
      // An empty argument that was given still differs from none, which passes a default Json.
      if (!engine().CallOperation(*target, e.name, e.hasArgument ? Json(e.argument) : Json(), &error))
        note(e, "call " + e.name + ": " + error);
      break;
    }
    case Kind::AdReady:
      Advertising::Of(engine()).SetReady(
          e.name == "banner" ? AdKind::Banner : e.name == "interstitial" ? AdKind::Interstitial : AdKind::Rewarded,
          e.down);
      break;
    case Kind::AdComplete:
      if (!Advertising::Of(engine()).Complete()) note(e, "ad complete: no rewarded advert is showing");
      break;
    case Kind::AdSkip:
      if (!Advertising::Of(engine()).Skip()) note(e, "ad skip: no rewarded advert is showing");
      break;
    case Kind::AdClose: Advertising::Of(engine()).CloseInterstitial(); break;
  }
}

void InputScriptPlayer::Report(Json& services) const {
  // A named script without events is still reported.
  if (script_.source.empty() && script_.events.empty()) return;
  services["input"] = {{"script", script_.source}, {"events", script_.events.size()}, {"applied", next_}};
}

}  // namespace fc
