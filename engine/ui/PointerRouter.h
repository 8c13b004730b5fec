// Routes the real pointers (every touch, and the mouse as one more finger with id kMouseFinger) from
// Input to the on-screen controls, once per frame in the input phase.
//
// A control is an active object with a RectTransform that catches pointers (raycastTarget) and
// some component besides RectTransform and Canvas. The topmost control under a point is the one
// of the highest Canvas sortOrder, then the latest in the hierarchy (children above their
// parents, later siblings above earlier ones). Its events go to it or, when it only shows
// something (Image, Text), to the nearest ancestor that does more; a control whose chain holds
// nothing else still takes the finger, so panels block what lies beneath them.
//
// Per finger: landing on a control sends Enter and Down to it and the control owns the finger
// until it lifts; each move sends Drag, and Exit / Enter as the finger leaves or comes back over
// it; lifting sends Up, then Click if the finger is over the control, then Exit if it was over
// it. A cancelled touch sends Up and Exit, no Click. A finger that lands elsewhere never presses
// a control it moves over.
//
// Pressable kinds (Button, Slider, the game's on-screen buttons, ...) are declared from their own
// files with AddPressable; the window shows each such control hovered, pressed and, for a toggle,
// on (StateOf), and the layout check takes them as the controls that must not overlap.
//
// Depends on engine/core, engine/input.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace fc {

class PointerRouter : public EngineModule {
 public:
  static constexpr ModuleOrder kOrder = ModuleOrder::PointerRouter;
  explicit PointerRouter(Engine& engine);
  static PointerRouter& Of(Engine& engine) { return engine.module<PointerRouter>(); }
  // Not -1: that means "no finger" to those that track one (the camera look).
  static constexpr int kMouseFinger = 1000;

  // Routes what changed in Input since the last call; writers of pointers that come after this
  // module in the input phase (input scripts) call it again. Calling it twice routes nothing twice.
  void Route();
  // The finger (kMouseFinger for the mouse) landed on a control and has not been gone for a
  // frame: such a finger is the control's, not the camera's.
  bool IsFingerOwned(int fingerId) const;
  // The control that owns the finger, or nullptr.
  GameObject* OwnerOf(int fingerId) const;
  bool IsOverControl(Vec2 screenPoint) const { return ControlAt(screenPoint) != nullptr; }
  // The topmost control under the point, or nullptr.
  GameObject* ControlAt(Vec2 screenPoint) const;
  // The object that receives the events of a control that was hit.
  static GameObject& Receiver(GameObject& hit);

  // A pressable kind: the component's class and, for a toggle, whether it is on.
  using IsOn = bool (*)(const Component&);
  struct PressableKind {
    const ClassInfo* component;
    IsOn isOn;
  };
  // Declares a kind of control a player presses, for every engine (from the register lists);
  // a toggle names its member that says whether it is on. Declaring a kind again does nothing.
  template <class T>
  static void AddPressable() {
    AddPressable(T::StaticClass(), nullptr);
  }
  template <class T, bool (T::*on)() const>
  static void AddToggle() {
    AddPressable(T::StaticClass(), [](const Component& c) { return (static_cast<const T&>(c).*on)(); });
  }
  static void AddPressable(const ClassInfo& component, IsOn isOn);
  static const std::vector<PressableKind>& pressableKinds();
  // The object's enabled component of a pressable kind (and that kind), or nullptr.
  static const Component* PressableOf(const GameObject& object, const PressableKind** kind = nullptr);

  struct ControlState {
    bool pressable = false;
    bool hovered = false;  // the free mouse pointer rests on it
    bool pressed = false;  // a finger or the mouse that landed on it is over it, or its key is held
    bool on = false;       // a toggle that is on
  };
  ControlState StateOf(const GameObject& control) const;
  // The control the free mouse pointer rests on (none while it is captured, outside the window,
  // or holds another control), or nullptr. Found once a frame.
  GameObject* Hovered() const;

  // Mouse-look in a window: a click (a press that moves less than kClickSlop pixels before it
  // lifts) on the view, where no control is and no panel is open, in a scene whose view turns
  // with the mouse (Input::mouseLooks), captures the pointer; a press that drags looks as a
  // finger does. A panel that opens releases the capture, so its buttons can be clicked.
  static constexpr float kClickSlop = 6;
  bool CanCapture(Vec2 screenPoint) const;
  // A panel is open: a shown control that takes pointers but is not pressable itself (a panel's
  // background) holds a pressable control. Found once a frame.
  bool PanelOpen() const;
  // The rectangles of the shown controls that take pointers (buttons, pedals, panels, the
  // meters), in the scene's order: what a mark drawn over the controls keeps clear of. Found
  // once a frame.
  const std::vector<ScreenRectangle>& ShownControls() const;

  void OnInput() override { Route(); }
  void OnEndOfFrame() override;

 private:
  struct Finger {
    int id;
    Ref<GameObject> owner;
    bool owned;   // landed on a control
    bool inside;  // over its owner
    bool lifted;  // gone after this frame
    Vec2 last;
  };
  Finger* find(int id);
  void land(int id, Vec2 p);
  void move(Finger& f, Vec2 p);
  void lift(Finger& f, Vec2 p, bool canceled);
  bool over(GameObject& control, Vec2 p) const;

  std::vector<Finger> fingers_;
  mutable Ref<GameObject> hovered_;
  mutable long long hoveredFrame_ = -1;
  mutable bool panelOpen_ = false;
  mutable long long panelFrame_ = -1;
  mutable std::vector<ScreenRectangle> shownControls_;
  mutable long long shownControlsFrame_ = -1;
};

}  // namespace fc
