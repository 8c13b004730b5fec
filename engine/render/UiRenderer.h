// Draws the on-screen controls over the scene: every active object with a RectTransform, in the
// order PointerRouter hits them (Canvas sortOrder, then hierarchy order, children above their
// parents), each with what it carries:
//   Image     its rectangle in its colour (or its sprite, tinted), filled from the left by fillAmount
//   Button    a rounded plate when it has no Image; greyed when not interactable
//   Slider    a track, its fill up to the value, and a round handle
//   Dropdown  a box with the chosen option and an arrow
//   Joystick  a base circle and a handle at its value
//   Text      its text in its colour and size, wrapped to the rectangle and centred in it
// Every pressable control (PointerRouter::AddPressable) shows its state over its own drawing:
// lighter while the mouse rests on it, darker while pressed, framed in the accent colour while a
// toggle is on; a slider's or a joystick's handle grows and lights up instead.
//
// Depends on engine/core, engine/ui, stb.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Painter.h"

namespace fc {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Draws into an open Painter layer.
  void Draw(Engine& engine, Painter& painter, Font& font);
  void Release();

  // The texture of a sprite name from assets/ (NAME, NAME.png or sprites/NAME.png); 0 when none.
  unsigned Sprite(const std::string& name);

 private:
  struct Entry {
    int sort;
    int sequence;
    GameObject* object;
  };
  void collect(GameObject& object, int sort);
  void drawControl(Engine& engine, GameObject& object, Painter& painter, Font& font);

  std::vector<Entry> entries_;
  std::map<std::string, unsigned> sprites_;  // 0: looked for, not found
};

}  // namespace fc
