// A test component that writes what reaches it into one shared list: pointer events as
// "Object.Down", operations as "Object.Poke", "Object.Note(argument)", "Object.Take(2.5)".
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace fc {

std::vector<std::string>& ProbeLog();

class IoPointerProbe : public Component {
  FC_COMPONENT(IoPointerProbe, Component)
 public:
  void OnPointerDown(const PointerEvent& e) override { note("Down", e); }
  void OnPointerUp(const PointerEvent& e) override { note("Up", e); }
  void OnPointerClick(const PointerEvent& e) override { note("Click", e); }
  void OnPointerEnter(const PointerEvent& e) override { note("Enter", e); }
  void OnPointerExit(const PointerEvent& e) override { note("Exit", e); }
  void OnDrag(const PointerEvent& e) override { note("Drag", e); }
  void Poke() { ProbeLog().push_back(name() + ".Poke"); }
  void Note(std::string text) { ProbeLog().push_back(name() + ".Note(" + text + ")"); }
  void Take(float v);
  PointerEvent last;

 private:
  void note(const char* what, const PointerEvent& e) {
    last = e;
    ProbeLog().push_back(name() + "." + what);
  }
};

}  // namespace fc
