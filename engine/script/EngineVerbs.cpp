// The engine's own input-script verbs: the joystick, pointers on controls, keys, input buttons
// and axes, touches, the mouse, calls of operations and fields set as the scene loader sets them.
#include "engine/input/Input.h"
#include "engine/script/InputScriptPlayer.h"
#include "engine/ui/DesktopControls.h"

namespace fc {

namespace {

ScriptAction ParseJoystick(const ScriptLine& p) {
  p.expectCount(4, "TIME joystick X Y");
  const Vec2 value{p.single(2, "a number for x"), p.single(3, "a number for y")};
  return [value](InputScriptPlayer& player) { player.HoldJoystick(value); };
}

ScriptAction ParsePointer(const ScriptLine& p) {
  p.expectAtLeast(3, "TIME down|up|leave|click NAME");
  using Pointing = InputScriptPlayer::Pointing;
  const std::string& what = p.word(1);
  const Pointing pointing = what == "down" ? Pointing::Down : what == "up" ? Pointing::Up
                            : what == "leave" ? Pointing::Leave : Pointing::Click;
  return [pointing, control = p.rest(2)](InputScriptPlayer& player) { player.Point(control, pointing); };
}

// "under-overlay": the key went down while the advert or the loading screen covered the window,
// where it reaches the input state but presses no control (how a recording writes such a key).
ScriptAction ParseKey(const ScriptLine& p) {
  if (p.size() != 4 && p.size() != 5) p.fail("expected \"TIME key down|up KEY [under-overlay]\"");
  const bool down = p.downUp(2);
  const std::optional<Key> named = KeyFromName(p.word(3));
  if (!named) p.fail("unknown key '" + p.word(3) + "' (A-Z, 0-9, F1-F12, Space, LeftShift, Escape, ...)");
  const Key key = *named;
  const bool underOverlay = p.size() == 5;
  if (underOverlay && p.word(4) != "under-overlay") p.fail("expected under-overlay after the key, got '" + p.word(4) + "'");
  return [key, down, underOverlay](InputScriptPlayer& player) {
    Input::Of(player.engine()).SetKey(key, down);
    if (!underOverlay) DesktopControls::Of(player.engine()).OnKey(key, down);
  };
}

ScriptAction ParseButton(const ScriptLine& p) {
  p.expectCount(4, "TIME button NAME down|up");
  const bool down = p.downUp(3);
  // A button the game has no action for does nothing, as no code reads it.
  const std::optional<Action> action = ActionFromName(p.word(2));
  return [action, down](InputScriptPlayer& player) {
    if (action) Input::Of(player.engine()).SetButton(*action, down);
  };
}

ScriptAction ParseAxis(const ScriptLine& p) {
  p.expectCount(4, "TIME axis NAME VALUE");
  const float value = p.single(3, "a number for the axis");
  // An axis the game does not have does nothing, as no code reads it.
  const std::optional<Axis> axis = AxisFromName(p.word(2));
  return [axis, value](InputScriptPlayer& player) {
    if (axis) Input::Of(player.engine()).SetAxis(*axis, value);
  };
}

ScriptAction ParseTouch(const ScriptLine& p) {
  p.expectCount(6, "TIME touch begin|move|stationary|end|cancel ID X Y");
  const std::string& name = p.word(2);
  TouchPhase phase = TouchPhase::Began;
  if (name == "begin") {
    phase = TouchPhase::Began;
  } else if (name == "move") {
    phase = TouchPhase::Moved;
  } else if (name == "stationary") {
    phase = TouchPhase::Stationary;
  } else if (name == "end") {
    phase = TouchPhase::Ended;
  } else if (name == "cancel") {
    phase = TouchPhase::Canceled;
  } else {
    p.fail("unknown touch phase '" + name + "' (begin, move, stationary, end, cancel)");
  }
  const int id = p.whole(3, "a whole number for the finger id");
  if (id < 0) p.fail("a finger id cannot be negative");
  const Vec2 at{p.single(4, "a number for x"), p.single(5, "a number for y")};
  return [id, phase, at](InputScriptPlayer& player) { Input::Of(player.engine()).SetTouch(id, phase, at); };
}

ScriptAction ParseMouse(const ScriptLine& p) {
  if (p.size() < 3)
    p.fail("expected \"TIME mouse move DX DY\", \"TIME mouse button N down|up\", \"TIME mouse position X Y\" or \"TIME mouse capture on|off\"");
  const std::string& sub = p.word(2);
  if (sub == "move" || sub == "position") {
    p.expectCount(5, sub == "move" ? "TIME mouse move DX DY" : "TIME mouse position X Y");
    const Vec2 v{p.single(3, "a number for x"), p.single(4, "a number for y")};
    if (sub == "move") return [v](InputScriptPlayer& player) { Input::Of(player.engine()).AddMouseMove(v.x, v.y); };
    return [v](InputScriptPlayer& player) {
      Input& input = Input::Of(player.engine());
      input.mousePosition = v;
      input.mouseInWindow = true;
    };
  }
  if (sub == "button") {
    p.expectCount(5, "TIME mouse button N down|up");
    const int button = p.whole(3, "a mouse button number");
    if (button < 0 || button > 4) p.fail("a mouse button is 0 to 4");
    const bool down = p.downUp(4);
    return [button, down](InputScriptPlayer& player) { Input::Of(player.engine()).SetMouseButton(button, down); };
  }
  if (sub == "capture") {
    p.expectCount(4, "TIME mouse capture on|off");
    const std::string& state = p.word(3);
    if (state != "on" && state != "off") p.fail("expected \"TIME mouse capture on|off\"");
    const bool on = state == "on";
    return [on](InputScriptPlayer& player) { Input::Of(player.engine()).pointerCaptured = on; };
  }
  p.fail("unknown mouse event '" + sub + "' (move, button, position, capture)");
}

// The object a call or set line names: by path or name, active ones first, then inactive ones
// by path. A missing one writes the log line "VERB WHAT: no object "PATH"".
GameObject* LineTarget(InputScriptPlayer& player, const std::string& path, const std::string& what) {
  Engine& engine = player.engine();
  GameObject* target = engine.FindActiveByName(path);
  if (!target) target = engine.FindByPath(path);
  if (!target) player.note(what + ": no object \"" + path + "\"");
  return target;
}

// "Component.member" of a call or set line, split; fails naming the usage word.
std::pair<const ClassInfo*, std::string> ComponentMember(const ScriptLine& p, size_t i, const char* usage) {
  const std::string& name = p.word(i);
  const size_t dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
    p.fail(std::string("expected ") + usage + ", got '" + name + "'");
  const std::string type = name.substr(0, dot);
  const ClassInfo* info = ClassRegistry::find(type);
  if (!info) p.fail("unknown component '" + type + "'");
  return {info, name.substr(dot + 1)};
}

ScriptAction ParseCall(const ScriptLine& p) {
  p.expectAtLeast(4, "TIME call PATH Component.Operation [ARGUMENT]");
  const auto [info, op] = ComponentMember(p, 3, "Component.Operation");
  const OpInfo* operation = info->op(op);
  if (!operation) p.fail(info->name + " has no operation '" + op + "'");
  Json argument = p.size() > 4 ? Json(p.rest(4)) : Json();
  if (operation->takesPoint) {
    p.expectCount(7, "TIME call PATH Component.Operation X Y Z");
    argument = Json::array({p.single(4, "a number for x"), p.single(5, "a number for y"), p.single(6, "a number for z")});
  }
  try {
    if (!argument.is_null()) operation->checkArgument(argument);
  } catch (const FieldError& e) {
    p.fail("bad argument '" + p.rest(4) + "' for " + p.word(3) + " (" + e.what() + ")");
  }
  return [path = p.word(2), name = p.word(3), argument](InputScriptPlayer& player) {
    GameObject* target = LineTarget(player, path, "call " + name);
    if (!target) return;
    std::string error;
    if (!player.engine().CallOperation(*target, name, argument, &error)) player.note("call " + name + ": " + error);
  };
}

// Reading a set line checks its value's form only; an object or template it names is looked up
// when the line plays, in the scene running then.
struct LookUpWhenPlayed {};
class ReferencesWhenPlayed final : public RefResolver {
 public:
  GameObject* findObject(const std::string&) override { throw LookUpWhenPlayed{}; }
  GameObject* findObjectNamed(const std::string&) override { throw LookUpWhenPlayed{}; }
  TemplateRef findTemplate(const std::string&) override { throw LookUpWhenPlayed{}; }
};

// Sets the field as the scene loader does ("enabled" included); throws FieldError.
void SetField(Component& c, const std::string& field, const Json& value, RefResolver& r) {
  if (field == "enabled") {
    if (!value.is_boolean()) throw FieldError("expected true or false");
    c.setEnabled(value.get<bool>());
    return;
  }
  c.classInfo().field(field)->set(c, value, r);
}

// The value as a scene file writes it (41, true, [0, 1, 0], null), else the words as a text (a
// path, "template:NAME", a name). A text field takes words that read as a number too.
Json SetLineValue(const ScriptLine& p, const ClassInfo& info, const std::string& field) {
  const std::string text = p.rest(4);
  Json value;
  try {
    value = ParseJson(text);
  } catch (const std::exception&) {  // not JSON, or nested too deep: the words as a text
    value = text;
  }
  if (!info.create) return value;  // an abstract type: nothing to try it on
  const std::unique_ptr<Component> scratch = info.create();
  ReferencesWhenPlayed later;
  std::string why;
  for (const Json& candidate : {value, Json(text)}) {
    try {
      SetField(*scratch, field, candidate, later);
      return candidate;
    } catch (const LookUpWhenPlayed&) {
      return candidate;
    } catch (const FieldError& e) {
      if (why.empty()) why = e.what();
    }
  }
  p.fail(info.name + "." + field + ": " + why);
}

ScriptAction ParseSet(const ScriptLine& p) {
  p.expectAtLeast(5, "TIME set PATH Component.field VALUE");
  const auto [info, field] = ComponentMember(p, 3, "Component.field");
  const FieldInfo* declared = info->field(field);
  if (!declared && field != "enabled") p.fail(info->name + " has no field '" + field + "'");
  if (declared && !declared->set) p.fail(info->name + "." + field + " is read-only");
  const Json value = SetLineValue(p, *info, field);
  return [path = p.word(2), name = p.word(3), info = info, field = field, value](InputScriptPlayer& player) {
    GameObject* target = LineTarget(player, path, "set " + name);
    if (!target) return;
    for (const auto& c : target->components()) {
      if (!c->classInfo().isA(*info)) continue;
      try {
        SetField(*c, field, value, player.engine());
      } catch (const FieldError& e) {
        player.note("set " + name + ": " + e.what());
      }
      return;
    }
    player.note("set " + name + ": object \"" + ObjectPath(target) + "\" has no " + info->name);
  };
}

// A recording's run settings (InputRecorder): the runner reads the seed and the frames' steps
// before the run; played, they do nothing.
ScriptAction ParseFrame(const ScriptLine& p) {
  p.expectCount(3, "TIME frame STEP");
  if (!(p.number(2, "a time step in seconds") >= kShortestFrameStep))
    p.fail("a frame's step must be at least " + JsonText(kShortestFrameStep) + " s");
  return [](InputScriptPlayer&) {};
}

ScriptAction ParseSeed(const ScriptLine& p) {
  p.expectCount(3, "TIME seed N");
  if (!InputScript::SeedOf(p.word(2))) p.fail("expected a whole number from 0 for the seed, got '" + p.word(2) + "'");
  return [](InputScriptPlayer&) {};
}

// The scene a recording started in: the runner starts there when no scene is given.
ScriptAction ParseStart(const ScriptLine& p) {
  p.expectCount(3, p.word(1) == "scene" ? "TIME scene NAME" : "TIME scene-file PATH");
  return [](InputScriptPlayer&) {};
}

// The screen's size from now on, as a window's resize sets it.
ScriptAction ParseScreen(const ScriptLine& p) {
  p.expectCount(4, "TIME screen WIDTH HEIGHT");
  const int width = p.whole(2, "a whole number of pixels for the width");
  const int height = p.whole(3, "a whole number of pixels for the height");
  constexpr int most = Input::kMostScreenPixels;
  if (width < 1 || height < 1 || width > most || height > most)
    p.fail("a screen is from 1 x 1 to " + std::to_string(most) + " x " + std::to_string(most) + " pixels");
  const Vec2 size{static_cast<float>(width), static_cast<float>(height)};
  return [size](InputScriptPlayer& player) { Input::Of(player.engine()).screenSize = size; };
}

}  // namespace

void AddEngineVerbs() {
  // What a recording writes first.
  ScriptVerbs::Add("frame", ParseFrame);
  ScriptVerbs::Add("seed", ParseSeed);
  ScriptVerbs::Add("screen", ParseScreen);
  ScriptVerbs::Add("scene", ParseStart);
  ScriptVerbs::Add("scene-file", ParseStart);
  // What a person does.
  ScriptVerbs::Add("joystick", ParseJoystick);
  ScriptVerbs::Add("down", ParsePointer);
  ScriptVerbs::Add("up", ParsePointer);
  ScriptVerbs::Add("leave", ParsePointer);
  ScriptVerbs::Add("click", ParsePointer);
  ScriptVerbs::Add("key", ParseKey);
  ScriptVerbs::Add("button", ParseButton);
  ScriptVerbs::Add("axis", ParseAxis);
  ScriptVerbs::Add("touch", ParseTouch);
  ScriptVerbs::Add("mouse", ParseMouse);
  ScriptVerbs::Add("call", ParseCall);
  ScriptVerbs::Add("set", ParseSet);
}

}  // namespace fc
