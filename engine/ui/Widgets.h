// User-interface controls. A control's place on screen comes from its RectTransform: a rectangle
// in pixels from the bottom-left corner of the screen (anchors in 0..1 of the parent rectangle).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fc {

class RectTransform : public Component {
  FC_COMPONENT(RectTransform, Component)
 public:
  Vec3 anchorMin{0.5f, 0.5f, 0};  // x, y used
  Vec3 anchorMax{0.5f, 0.5f, 0};
  Vec3 offset;                     // x, y: centre offset from the anchor point in pixels
  Vec3 size{100, 100, 0};          // x, y: width and height in pixels (added to the anchored span)
  // The rectangle on screen: x, y of the bottom-left corner, then width, height.
  void ScreenRect(float& x, float& y, float& w, float& h) const;
  bool Contains(Vec2 screenPoint) const;
};

class Canvas : public Component {
  FC_COMPONENT(Canvas, Component)
 public:
  int sortOrder = 0;
};

class Text : public Component {
  FC_COMPONENT(Text, Component)
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float fontSize = 24;
};

class Image : public Component {
  FC_COMPONENT(Image, Component)
 public:
  float fillAmount = 1;
  std::string sprite;
  Color color{1, 1, 1, 1};
};

// onClick entries: "path:Component.Operation" or "path:Component.Operation:argument".
class Button : public Component {
  FC_COMPONENT(Button, Component)
 public:
  std::vector<std::string> onClick;
  bool interactable = true;
  void OnPointerClick(const PointerEvent& e) override;
  void Click();
};

class Slider : public Component {
  FC_COMPONENT(Slider, Component)
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  std::vector<std::string> onValueChanged;  // as Button.onClick
  void SetValue(float v);                   // clamps, then notifies when it changed
};

class Dropdown : public Component {
  FC_COMPONENT(Dropdown, Component)
 public:
  int value = 0;
  std::vector<std::string> options;
  std::vector<std::string> onValueChanged;
  void SetValue(int v);
};

// The on-screen joystick: horizontal and vertical values in -1..1, both 0 while untouched.
class Joystick : public Component {
  FC_COMPONENT(Joystick, Component)
 public:
  float Horizontal() const { return horizontal_; }
  float Vertical() const { return vertical_; }
  void SetValue(float x, float y);  // clamps to the unit circle
  float deadZone = 0;
  float handleRange = 1;

 private:
  float horizontal_ = 0, vertical_ = 0;
};

// Runs a list of "path:Component.Operation[:argument]" bindings; unknown ones write a log line.
void RunBindings(Engine& engine, const std::vector<std::string>& bindings, const Json& argument = Json());

}  // namespace fc
