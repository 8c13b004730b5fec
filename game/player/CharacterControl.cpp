#include "game/player/CharacterControl.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/CharacterMover.h"

namespace fc {

void CharacterControl::Bind(ClassBuilder<CharacterControl>& c) {
  using C = CharacterControl;
  c.field("speed", &C::speed)
      .field("sensitivity", &C::sensitivity)
      .readOnly("xRotation", &C::xRotation)
      .readOnly("cam", &C::cam)
      .readOnly("charController", &C::charController);
}

void CharacterControl::Start() {
  // The engine's input has no cursor lock of its own yet: mouse motion arrives as the mouse
  // axes, which is all this walker reads.
  charController = GetComponent<CharacterMover>();
  Transform* camera = transform().Find("Camera");
  cam = camera ? &camera->gameObject() : nullptr;
}

void CharacterControl::Update() {
  const Input& input = Input::Of(engine());
  float dt = time().deltaTime;
  // 1. The camera: pitch on the child, turn on the object.
  Vec2 m{input.GetAxisRaw(Axis::MouseX) * sensitivity * dt, input.GetAxisRaw(Axis::MouseY) * sensitivity * dt};
  xRotation -= m.y;
  if (GameObject* camera = cam.get())
    camera->transform().SetLocalRotation(Quat::AngleAxis(std::clamp(xRotation, -kPitchLimit, kPitchLimit), Vec3::right()));
  transform().Rotate(Vec3::up(), m.x);
  // 2. Walking.
  Vec3 v = ClampLength(transform().right() * input.GetAxis(Axis::Horizontal) + transform().forward() * input.GetAxis(Axis::Vertical), 1);
  if (CharacterMover* mover = charController.get())
    mover->SimpleMove(v * speed * (input.GetKey(Key::LeftShift) ? kRunFactor : 1.0f));
}

}  // namespace fc
