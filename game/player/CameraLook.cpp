#include "game/player/CameraLook.h"

#include <algorithm>

namespace fc {

void CameraLook::Bind(ClassBuilder<CameraLook>& c) {
  using L = CameraLook;
  c.readOnly("_Player", &L::Player_)
      .readOnly("rotX", &L::rotX)
      .readOnly("rotY", &L::rotY)
      .field("Sensitivity", &L::Sensitivity)
      .readOnly("_TouchX", &L::TouchX_)
      .readOnly("_TouchY", &L::TouchY_)
      .readOnly("_Xrotation", &L::Xrotation_)
      .readOnly("_Mytouch", &L::Mytouch_)
      .field("_CanRotateCamera", &L::CanRotateCamera_)  // a scene may clear it to stop the turning
      .readOnly("CameraControlAreaTouchId", &L::CameraControlAreaTouchId);
}

void CameraLook::Awake() {
  Transform* parent = transform().parent();
  Player_ = parent ? &parent->gameObject() : nullptr;
  input_ = &Input::Of(engine());
}

void CameraLook::OnEnable() { Input::Of(engine()).mouseLooks++; }
void CameraLook::OnDisable() { Input::Of(engine()).mouseLooks--; }

void CameraLook::Start() {
  CameraControlAreaTouchId = -1;
  input_->multiTouchEnabled = true;
}

void CameraLook::Update() {
  GetTouchInput();
  SetRotationValues();
}

void CameraLook::GetTouchInput() {
  const int halfWidth = static_cast<int>(input_->screenSize.x) / 2;
  for (const Touch& touch : input_->touches()) {
    if (touch.phase == TouchPhase::Began && CameraControlAreaTouchId == -1 && touch.position.x >= halfWidth) {
      CameraControlAreaTouchId = touch.fingerId;
      Mytouch_ = touch;
    }
    if (touch.phase == TouchPhase::Moved && touch.fingerId == CameraControlAreaTouchId) Mytouch_ = touch;
    if (touch.phase == TouchPhase::Ended && touch.fingerId == CameraControlAreaTouchId) {
      CameraControlAreaTouchId = -1;
      Mytouch_ = Touch{};
    }
  }
  if (input_->pointerCaptured && CameraControlAreaTouchId == -1) {
    const Vec2 travel{input_->GetAxisRaw(Axis::MouseX) / Input::kMouseAxisPerPixel,
                      input_->GetAxisRaw(Axis::MouseY) / Input::kMouseAxisPerPixel};
    Mytouch_.deltaPosition = travel;
  }
  TouchX_ = Mytouch_.deltaPosition.x;
  TouchY_ = Mytouch_.deltaPosition.y;
}

void CameraLook::SetRotationValues() {
  float dt = time().deltaTime;
  rotX = std::clamp(rotX - TouchY_ * Sensitivity * dt, -90.0f, 90.0f);
  rotY = TouchX_ * Sensitivity * dt;
  // The quaternion's x component, a number in -1..1, not an angle.
  Xrotation_ = rotX + transform().rotation().x;
}

void CameraLook::FixedUpdate() {
  if (CanRotateCamera_) RotateCamera();
}

void CameraLook::RotateCamera() {
  if (Mytouch_.deltaPosition.length() > 1.5f) {
    transform().SetLocalRotation(Quat::AngleAxis(Xrotation_, Vec3::right()));
    if (GameObject* player = Player_.get()) player->transform().Rotate(Vec3::up(), rotY);  // about its own up
  } else {
    Mytouch_ = Touch{};
  }
}

}  // namespace fc
