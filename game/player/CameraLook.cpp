#include "game/player/CameraLook.h"

#include <algorithm>
#include <cmath>

#include "game/flow/SaveKeys.h"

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

float CameraLook::SensitivityScale(float lookSensitivity) {
  return std::exp2(std::clamp(lookSensitivity, kLookSensitivityMin, kLookSensitivityMax));
}

void CameraLook::Awake() {
  Transform* parent = transform().parent();
  Player_ = parent ? &parent->gameObject() : nullptr;
  input_ = &Input::Of(engine());
}

void CameraLook::OnEnable() { Input::Of(engine()).mouseLooks++; }
void CameraLook::OnDisable() { Input::Of(engine()).mouseLooks--; }

void CameraLook::Start() {
  // The pitch the scene gave the camera is where looking up and down starts from.
  rotX = std::clamp(std::remainder(transform().localEulerAngles().x, 360.0f), -90.0f, 90.0f);
  CameraControlAreaTouchId = -1;
  input_->multiTouchEnabled = true;
}

void CameraLook::Update() {
  GetTouchInput();
  SetRotationValues();
  if (CanRotateCamera_) RotateCamera();
}

void CameraLook::GetTouchInput() {
  const int halfWidth = static_cast<int>(input_->screenSize.x) / 2;
  bool seen = false;
  for (const Touch& touch : input_->touches()) {
    if (touch.phase == TouchPhase::Began && CameraControlAreaTouchId == -1 && touch.position.x >= halfWidth)
      CameraControlAreaTouchId = touch.fingerId;
    if (touch.fingerId != CameraControlAreaTouchId) continue;
    // This frame's record: a finger held still (stationary) moved by nothing.
    Mytouch_ = touch;
    seen = true;
    if (touch.phase == TouchPhase::Ended) CameraControlAreaTouchId = -1;  // a cancelled touch keeps it
  }
  if (!seen) Mytouch_ = Touch{};
  if (input_->pointerCaptured && CameraControlAreaTouchId == -1) {
    const Vec2 travel{input_->GetAxisRaw(Axis::MouseX) / Input::kMouseAxisPerPixel,
                      input_->GetAxisRaw(Axis::MouseY) / Input::kMouseAxisPerPixel};
    Mytouch_.deltaPosition = travel;
  }
  TouchX_ = Mytouch_.deltaPosition.x;
  TouchY_ = Mytouch_.deltaPosition.y;
}

// The turn is the distance moved this frame times the degrees per pixel: the same drag turns
// the view as far at any frame rate, and a finger or mouse at rest turns nothing.
void CameraLook::SetRotationValues() {
  const float degreesPerPixel = Sensitivity * SensitivityScale(Read(Store(*this), SaveKeys::LookSensitivity));
  rotX = std::clamp(rotX - TouchY_ * degreesPerPixel, -90.0f, 90.0f);
  rotY = TouchX_ * degreesPerPixel;
  Xrotation_ = rotX;
}

void CameraLook::RotateCamera() {
  if (TouchX_ == 0 && TouchY_ == 0) return;  // nothing moved: the view stays as it is
  transform().SetLocalRotation(Quat::AngleAxis(Xrotation_, Vec3::right()));
  if (rotY != 0)
    if (GameObject* player = Player_.get()) player->transform().Rotate(Vec3::up(), rotY);  // about its own up
}

}  // namespace fc
