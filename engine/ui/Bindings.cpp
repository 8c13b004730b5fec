/*
 * Splits binding texts into object, operation and argument, checks a list of them without running
 * anything, and runs a list against the engine. Checking and running both go through ParseBinding,
 * so they agree on what a well-formed text is. The check stops at the first failure and returns
 * its message; the run logs a failure and goes on with the next text.
 */
#include "engine/ui/Bindings.h"

namespace fc {

bool ParseBinding(const std::string& text, Binding& out) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  out.path = text.substr(0, colon);
  std::string rest = text.substr(colon + 1);
  // Only the first two colons separate: "Canvas/Shop:Panel.Show:a:b" gives the path "Canvas/Shop",
  // the operation "Panel.Show" and the argument "a:b".
  size_t argAt = rest.find(':');
  out.hasArgument = argAt != std::string::npos;
  out.operation = out.hasArgument ? rest.substr(0, argAt) : rest;
  out.argument = out.hasArgument ? rest.substr(argAt + 1) : std::string();
  size_t dot = out.operation.find('.');
  // The dot needs text on both sides, so ".Show" and "Panel." are refused. The fields of out are
  // already filled by then; they count only when this returns true.
  return dot != std::string::npos && dot > 0 && dot + 1 < out.operation.size();
}

std::string CheckBindings(const std::vector<std::string>& bindings, RefResolver& objects) {
  for (size_t i = 0; i < bindings.size(); i++) {
    const std::string& text = bindings[i];
    const std::string item = "item " + std::to_string(i) + " \"" + text + "\": ";
    Binding b;
    if (!ParseBinding(text, b)) return item + "expected path:Component.Operation[:argument]";
    GameObject* target = objects.findObject(b.path);
    if (!target) target = objects.findObjectNamed(b.path);
    if (!target) return item + "no object \"" + b.path + "\"";
    std::string why;
    const Engine::Operation found = Engine::FindOperation(*target, b.operation, &why);
    if (!found.op) return item + why;
    try {
      // Only an argument written in the binding can be checked here; one passed in by the control
      // is not known until it runs.
      if (b.hasArgument) found.op->checkArgument(Json(b.argument));
    } catch (const FieldError& e) {
      return item + "bad argument \"" + b.argument + "\" (" + e.what() + ")";
    }
  }
  return "";
}

void RunBindings(Engine& engine, const std::vector<std::string>& bindings, const Json& argument) {
  // A copy: an operation may change the control that runs it.
  const std::vector<std::string> list = bindings;
  for (const std::string& text : list) {
    Binding b;
    if (!ParseBinding(text, b)) {
      engine.log().Write("Binding \"" + text + "\" is not path:Component.Operation[:argument]");
      continue;
    }
    GameObject* target = engine.FindByPath(b.path);
    if (!target) target = engine.FindActiveByName(b.path);
    if (!target) {
      engine.log().Write("Binding \"" + text + "\": no object \"" + b.path + "\"");
      continue;
    }
    std::string error;
    if (!engine.CallOperation(*target, b.operation, b.hasArgument ? Json(b.argument) : argument, &error))
      engine.log().Write("Binding \"" + text + "\": " + error);
  }
}

}  // namespace fc
