/*
 * Plays a parsed script by running each event's action once its time has come. OnInput walks the
 * events with next_ and points playing_ at the current one, so that note can name its line. Verb
 * actions call back into Point and HoldJoystick, whose state in pressed_ and held_ lasts from
 * frame to frame. Applied events are also handed to an InputRecorder when there is one.
 */
#include "engine/script/InputScriptPlayer.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/script/InputRecorder.h"
#include "engine/ui/DesktopControls.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"

namespace fc {

InputScriptPlayer::InputScriptPlayer(Engine& engine) : EngineModule(engine) {
  // Made before this module, so that they exist when a script line needs them.
  engine.module<Input>();
  engine.module<PointerRouter>();
  engine.module<DesktopControls>();
  ScriptVerbs::PrepareAll(engine);
}

void InputScriptPlayer::Play(InputScript script) {
  // Not to be called from a running action: playing_ points into the events replaced here.
  script_ = std::move(script);
  next_ = 0;
}

void InputScriptPlayer::note(const std::string& what) {
  const int line = playing_ ? playing_->line : 0;
  engine().log().Write("Input script " + script_.source + ":" + std::to_string(line) + ": " + what);
}

Joystick* InputScriptPlayer::findJoystick() {
  if (Joystick* j = joystick_.get(); j && j->gameObject().activeInHierarchy()) return j;
  // Searched for at most once a frame, however many lines the frame plays.
  const long long frame = engine().time().frameCount;
  // Reached again in the same frame only when the earlier search gave no usable joystick, so the
  // answer is null.
  if (searchedInFrame_ == frame) return nullptr;
  searchedInFrame_ = frame;
  joystickSearches_++;
  Joystick* found = nullptr;
  if (GameObject* tagged = engine().FindWithTag("Joystick")) found = tagged->GetComponent<Joystick>();
  if (!found) found = engine().FindObjectOfType<Joystick>();
  joystick_ = found;
  return found;
}

void InputScriptPlayer::OnInput() {
  const double now = engine().time().unscaledTime;
  // The slack absorbs rounding in the summed clock: ten steps of 0.1 give 0.9999999999999999, and
  // an event at 1.0 must still play then.
  while (next_ < script_.events.size() && script_.events[next_].time <= now + 1e-9) {
    // next_ moves on before the action runs, so an action that throws is not run a second time.
    playing_ = &script_.events[next_++];
    playing_->action(*this);
    // A run recorded while a script plays keeps the script's events (not its own run settings).
    if (InputRecorder* recorder = InputRecorder::Find(engine()); recorder && playing_->words[0] != "frame" &&
                                                                  playing_->words[0] != "seed")
      recorder->Event(playing_->words);
  }
  playing_ = nullptr;
  // Set after the events, so the newest value wins and a joystick that appears later still
  // receives it.
  if (holding_)
    if (Joystick* j = findJoystick()) j->SetValue(held_.x, held_.y);
}

void InputScriptPlayer::HoldJoystick(Vec2 value) {
  held_ = value;
  // At (0, 0) OnInput stops setting the value, so the call below is what centres the stick.
  holding_ = !(held_ == Vec2{});
  if (Joystick* j = findJoystick()) j->SetValue(value.x, value.y);  // else it waits for a joystick
}

// Removes every entry for the control and sweeps out empty refs on the way.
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

void InputScriptPlayer::Point(const std::string& target, Pointing pointing) {
  GameObject* control = engine().FindActiveByName(target);
  if (!control) {
    note("no active control \"" + target + "\"");
    return;
  }
  // A handler may destroy the control, so send checks this ref before each use of the raw pointer.
  Ref<GameObject> alive = control;
  PointerEvent ev;
  if (const RectTransform* rect = control->GetComponent<RectTransform>()) ev.position = rect->screenRect().center();
  auto send = [&](Engine::Pointer kind) {
    if (alive) engine().SendPointer(*control, kind, ev);
  };
  // Click takes both branches: Enter, Down, Up, Click, Exit.
  if (pointing == Pointing::Down || pointing == Pointing::Click) {
    pressed_.push_back(control);
    send(Engine::Pointer::Enter);
    send(Engine::Pointer::Down);
  }
  if (pointing == Pointing::Up || pointing == Pointing::Click) {
    // False when the finger has left: down, leave, up sends Enter, Down, Exit, Up and no Click.
    bool over = forget(control);
    send(Engine::Pointer::Up);
    if (over) {
      send(Engine::Pointer::Click);
      send(Engine::Pointer::Exit);
    }
  }
  if (pointing == Pointing::Leave) {
    forget(control);
    send(Engine::Pointer::Exit);
  }
}

void InputScriptPlayer::Report(Json& services) const {
  // Adds no entry when no script was given; a named script without events is still reported.
  if (script_.source.empty() && script_.events.empty()) return;
  services["input"] = {{"script", script_.source}, {"events", script_.events.size()}, {"applied", next_}};
}

}  // namespace fc
