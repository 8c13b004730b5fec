// Bindings of on-screen controls to operations: "path:Component.Operation" or
// "path:Component.Operation:argument". The path names an object from the scene root
// ("Canvas/Shop"), or else the first active object of that name.
//
// Depends on engine/core.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace fc {

struct Binding {
  std::string path, operation, argument;
  bool hasArgument = false;
};
// False when the text is not of that form.
bool ParseBinding(const std::string& text, Binding& out);

// The first of the bindings that could never run, or "": one not of that form, or one naming an
// object, a component or an operation that is not there, or an argument the operation does not
// take. Controls check their bindings with it when the scene is read, as input scripts check
// their calls.
std::string CheckBindings(const std::vector<std::string>& bindings, RefResolver& objects);

// Runs the bindings in order. A binding without an argument of its own passes `argument` (the
// slider's value, the drop-down's index). One that cannot run writes a log line and the rest go on.
void RunBindings(Engine& engine, const std::vector<std::string>& bindings, const Json& argument = Json());

// A control's value change (slider, drop-down): a new value is stored and its bindings run with
// it; the value it has already changes nothing.
template <class Value>
void ChangeValue(Engine& engine, Value& value, Value newValue, const std::vector<std::string>& bindings) {
  if (newValue == value) return;
  value = newValue;
  RunBindings(engine, bindings, value);
}

}  // namespace fc
