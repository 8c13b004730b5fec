/*
 * Turns touches and mouse button 0 into events for controls, and answers what is hovered, pressed
 * or open. Route finds each pointer's record in fingers_: land makes it and fixes its owner, then
 * move and lift send to that owner wherever the pointer goes. A lifted record stays until
 * OnEndOfFrame, so repeated calls to Route in one frame agree. Hovered, PanelOpen and
 * ShownControls keep their answers for one frameCount, so a change later in that frame does not
 * show in them.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>
#include <functional>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DesktopControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fc {

namespace {
// Components that only lay out or show something; a control made of them passes its events up.
bool Passive(const Component& c) {
  return dynamic_cast<const RectTransform*>(&c) || dynamic_cast<const Canvas*>(&c) ||
         dynamic_cast<const Image*>(&c) || dynamic_cast<const Text*>(&c);
}

// An object with a Canvas does not catch, whatever else it holds. A bare rectangle lets pointers
// through: some other enabled component must stand beside it.
bool CatchesPointers(const GameObject& o) {
  if (o.GetComponent<Canvas>()) return false;
  const RectTransform* rect = o.GetComponent<RectTransform>();
  if (!rect || !rect->enabled() || !rect->raycastTarget) return false;
  for (const auto& c : o.components())
    if (c.get() != rect && c->enabled()) return true;
  return false;
}

PointerEvent Event(int id, Vec2 p, Vec2 delta = {}) { return PointerEvent{id, p, delta}; }

// Starts at the parent, so a canvas object is not under itself.
bool UnderCanvas(const GameObject& o) {
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return true;
  return false;
}

// The object or one above it is being destroyed: nothing on that path counts as shown.
bool Leaving(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (t->gameObject().destroying()) return true;
  return false;
}

// Built on first use, so a kind can be declared before any engine exists; all routers share the
// list.
std::vector<PointerRouter::PressableKind>& PressableKinds() {
  static std::vector<PointerRouter::PressableKind> kinds;
  return kinds;
}
}  // namespace

// Kinds are told apart by the address of their ClassInfo. The first declaration wins: a later one
// with another isOn changes nothing.
void PointerRouter::AddPressable(const ClassInfo& component, IsOn isOn) {
  for (const PressableKind& k : PressableKinds())
    if (k.component == &component) return;
  PressableKinds().push_back({&component, isOn});
}

const std::vector<PointerRouter::PressableKind>& PointerRouter::pressableKinds() { return PressableKinds(); }

// Component order decides first, then declaration order. When nothing matches, *kind is left as it
// was.
const Component* PointerRouter::PressableOf(const GameObject& object, const PressableKind** kind) {
  for (const auto& c : object.components()) {
    if (!c->enabled()) continue;
    for (const PressableKind& k : PressableKinds())
      if (c->classInfo().isA(*k.component)) {
        // Points into the shared list, so it holds only until an AddPressable call makes the list
        // grow.
        if (kind) *kind = &k;
        return c.get();
      }
  }
  return nullptr;
}

namespace {
// A shown control lies in an open panel: an object above it, under a canvas, that takes pointers
// but is not pressable itself (the panel's background). Nothing counts on a path being destroyed.
bool InPanel(const GameObject& control) {
  if (Leaving(control)) return false;
  for (const Transform* t = control.transform().parent(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    // A pressable ancestor does not count as a background, so a button nested in another button is
    // not by itself an open panel.
    if (CatchesPointers(o) && !PointerRouter::PressableOf(o) && UnderCanvas(o)) return true;
  }
  return false;
}
}  // namespace

GameObject* PointerRouter::Hovered() const {
  const long long frame = engine().time().frameCount;
  if (frame == hoveredFrame_) return hovered_.get();
  // Set before the early returns, with hovered_ cleared, so that a nullptr answer is also kept for
  // the frame.
  hoveredFrame_ = frame;
  hovered_ = nullptr;
  const Input* input = engine().findModule<Input>();
  if (!input || !input->mouseInWindow || input->pointerCaptured) return nullptr;
  for (const Finger& f : fingers_)
    if (f.id == kMouseFinger && !f.lifted && f.owned) return nullptr;  // it holds a control: pressed, not hovered
  hovered_ = ControlAt(input->mousePosition);
  return hovered_.get();
}

PointerRouter::ControlState PointerRouter::StateOf(const GameObject& control) const {
  ControlState state;
  const PressableKind* kind = nullptr;
  const Component* pressable = PressableOf(control, &kind);
  if (!pressable) return state;
  state.pressable = true;
  state.on = kind->isOn && kind->isOn(*pressable);
  // A finger dragged off its control still owns it, but the control stops showing as pressed until
  // the finger comes back.
  for (const Finger& f : fingers_)
    if (f.owner.get() == &control && f.inside && !f.lifted) state.pressed = true;
  if (const Input* input = engine().findModule<Input>(); input && !state.pressed)
    for (const DesktopControls::Binding& b : DesktopControls::bindings())
      if (input->GetKey(b.key) && engine().FindActiveByName(b.control) == &control) state.pressed = true;
  // Pressed wins: a control does not report both states at once.
  state.hovered = !state.pressed && Hovered() == &control;
  return state;
}

// PanelOpen is asked as well as ControlAt, since a point beside an open panel has no control under
// it.
bool PointerRouter::CanCapture(Vec2 p) const {
  const Input* input = engine().findModule<Input>();
  return input && input->mouseLooks > 0 && !ControlAt(p) && !PanelOpen();
}

bool PointerRouter::PanelOpen() const {
  const long long frame = engine().time().frameCount;
  if (frame == panelFrame_) return panelOpen_;
  panelFrame_ = frame;
  panelOpen_ = false;
  // Up from each shown pressable control, rather than down the whole scene.
  for (const PressableKind& kind : PressableKinds())
    engine().ForEachComponentOfType(*kind.component, [&](const Component& c) {
      // Once one control proves a panel open, the remaining ones skip the walk up their ancestors.
      if (!panelOpen_ && InPanel(c.gameObject())) panelOpen_ = true;
    });
  return panelOpen_;
}

// The list is refilled in place, so a caller that keeps the reference sees it change in a later
// frame.
const std::vector<ScreenRectangle>& PointerRouter::ShownControls() const {
  const long long frame = engine().time().frameCount;
  if (frame == shownControlsFrame_) return shownControls_;
  shownControlsFrame_ = frame;
  shownControls_.clear();
  // From the shown rectangles up, rather than down the whole scene.
  engine().ForEachObjectOfType<RectTransform>([&](const RectTransform& rect) {
    const GameObject& o = rect.gameObject();
    // The first test lists an object with several RectTransforms once, by the one GetComponent
    // gives.
    if (o.GetComponent<RectTransform>() == &rect && CatchesPointers(o) && UnderCanvas(o) && !Leaving(o))
      shownControls_.push_back(rect.screenRect());
  });
  return shownControls_;
}

PointerRouter::PointerRouter(Engine& engine) : EngineModule(engine) {
  engine.module<Input>();
  // Growing beyond this moves the records, and with them whatever a Finger pointer or reference
  // held during routing refers to.
  fingers_.reserve(16);
}

// The walk begins at the hit object itself. For a Text on a child of a Button's object, the child
// is passive, so the Button's object gets the events.
GameObject& PointerRouter::Receiver(GameObject& hit) {
  for (Transform* t = &hit.transform(); t; t = t->parent()) {
    GameObject& o = t->gameObject();
    for (const auto& c : o.components())
      if (!Passive(*c) && c->enabled()) return o;
  }
  return hit;
}

GameObject* PointerRouter::ControlAt(Vec2 p) const {
  GameObject* best = nullptr;
  int bestSort = 0;
  // Depth first in hierarchy order: a later hit of the same sort order lies on top.
  std::function<void(GameObject&, int)> visit = [&](GameObject& o, int sort) {
    // Leaves out the whole subtree, not just this object.
    if (!o.activeInHierarchy() || o.destroying()) return;
    // sort is this call's own copy, so a canvas sets it for its descendants and not for its
    // siblings. A nested enabled canvas replaces the outer order.
    if (const Canvas* canvas = o.GetComponent<Canvas>(); canvas && canvas->enabled()) sort = canvas->sortOrder;
    // With orders 0, 5, 0 in visiting order, the second hit wins: 5 >= 0 replaces the first, and 0
    // >= 5 fails for the third.
    if (CatchesPointers(o) && o.GetComponent<RectTransform>()->Contains(p) && (!best || sort >= bestSort)) {
      best = &o;
      bestSort = sort;
    }
    for (Transform* child : o.transform().children()) visit(child->gameObject(), sort);
  };
  // Only roots start a visit; a child started here would be visited again with order 0 instead of
  // its canvas's.
  for (const auto& o : engine().objects())
    if (!o->transform().parent()) visit(*o, 0);
  return best ? &Receiver(*best) : nullptr;
}

PointerRouter::Finger* PointerRouter::find(int id) {
  for (Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

// Reads the flag, not the owner, so a finger whose control is destroyed during the press still
// counts as owned.
bool PointerRouter::IsFingerOwned(int fingerId) const {
  for (const Finger& f : fingers_)
    if (f.id == fingerId) return f.owned;
  return false;
}

GameObject* PointerRouter::OwnerOf(int fingerId) const {
  for (const Finger& f : fingers_)
    if (f.id == fingerId) return f.owner.get();
  return nullptr;
}

bool PointerRouter::over(GameObject& control, Vec2 p) const {
  const RectTransform* rect = control.GetComponent<RectTransform>();
  return rect && rect->Contains(p);
}

// The record is stored before the events go out, so a handler can already ask for the finger's
// owner. A finger that lands on nothing is recorded too, which keeps it from landing later on a
// control it moves over.
void PointerRouter::land(int id, Vec2 p) {
  GameObject* control = ControlAt(p);
  fingers_.push_back(Finger{id, control, control != nullptr, control != nullptr, false, p});
  if (!control) return;
  engine().SendPointer(*control, Engine::Pointer::Enter, Event(id, p));
  engine().SendPointer(*control, Engine::Pointer::Down, Event(id, p));
}

void PointerRouter::move(Finger& f, Vec2 p) {
  Vec2 delta = p - f.last;
  f.last = p;
  GameObject* control = f.owner.get();
  if (!control) return;
  // Drag goes out even when the pointer is outside the control, and before any Exit or Enter.
  engine().SendPointer(*control, Engine::Pointer::Drag, Event(f.id, p, delta));
  // The Drag handler may have destroyed the control, so the owner is checked again before the raw
  // pointer is used.
  if (!f.owner) return;
  bool inside = over(*control, p);
  if (inside != f.inside) {
    f.inside = inside;
    engine().SendPointer(*control, inside ? Engine::Pointer::Enter : Engine::Pointer::Exit, Event(f.id, p, delta));
  }
}

void PointerRouter::lift(Finger& f, Vec2 p, bool canceled) {
  // Set before any event, so a handler that calls Route does not lift the finger a second time.
  f.lifted = true;
  GameObject* control = f.owner.get();
  if (!control) return;
  // Measured before Up is sent, since its handler may move or resize the control.
  bool inside = f.inside && over(*control, p);
  engine().SendPointer(*control, Engine::Pointer::Up, Event(f.id, p));
  if (inside && !canceled && f.owner) engine().SendPointer(*control, Engine::Pointer::Click, Event(f.id, p));
  // Follows f.inside, not the fresh measurement: if the control slid away from under a still
  // finger there is no Click, but the earlier Enter still gets its Exit.
  if (f.inside && f.owner) engine().SendPointer(*control, Engine::Pointer::Exit, Event(f.id, p));
  f.inside = false;
}

void PointerRouter::Route() {
  Input& input = Input::Of(engine());
  for (const Touch& t : input.touches()) {
    bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    Finger* f = find(t.fingerId);
    if (!f) {
      if (lifted) continue;  // never seen down
      land(t.fingerId, t.position);
      continue;
    }
    // Already finished in an earlier call this frame.
    if (f->lifted) continue;
    // Moving comes before lifting. A touch that slides off a button and ends in the same frame
    // gets Drag and Exit here, then only Up from lift, with no Click.
    if (!(t.position == f->last)) move(*f, t.position);
    if (lifted) lift(*f, t.position, t.phase == TouchPhase::Canceled);
  }
  // Fingers that left the list without a lift the router saw.
  for (Finger& f : fingers_)
    if (f.id != kMouseFinger && !f.lifted && !input.FindTouch(f.id)) lift(f, f.last, true);

  // The mouse, as one more finger.
  bool held = input.GetMouseButton(0);
  Finger* mouse = find(kMouseFinger);
  // The second test catches a press and release within one frame: held is already false, yet the
  // mouse lands here and is lifted below, giving a full click.
  if (!mouse && (held || input.GetMouseButtonDown(0))) {
    land(kMouseFinger, input.mousePosition);
    mouse = find(kMouseFinger);
  }
  if (mouse && !mouse->lifted) {
    if (!(input.mousePosition == mouse->last)) move(*mouse, input.mousePosition);
    if (!held) lift(*mouse, input.mousePosition, false);
  }
}

// Forgetting lifted fingers any earlier would let a second Route in the same frame land the mouse
// again while GetMouseButtonDown is still true.
void PointerRouter::OnEndOfFrame() {
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.lifted; }),
                 fingers_.end());
}

}  // namespace fc
