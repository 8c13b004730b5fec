// Looking around with a finger dragged on the right half of the touch screen: vertical drags
// pitch the camera (limited to +-90 degrees), horizontal drags turn the whole player object about
// its vertical axis, so walking directions turn with the view. It sits on the camera, the first
// child of the player object; the camera's height is eased by the controller, not here.
//
// Only the first finger that lands on the right half steers (a touch that begins on a control
// there counts too); the end of that finger's touch releases it. The view turns by the distance
// the finger moved in the frame, whatever the frame rate, and stops when the finger stops.
// The player's look-sensitivity option (SaveKeys::LookSensitivity, in doublings) scales it.
// On a desktop, while the window holds the pointer for mouse-look (Input::pointerCaptured), the
// mouse's travel turns the view as a drag of as many pixels would.
#pragma once
#include "engine/core/Component.h"
#include "engine/input/Input.h"

namespace fc {

// The report writes a touch record as its finger, position, change and phase.
template <>
struct FieldCodec<Touch> {
  static Json write(const Touch& t) {
    return Json{{"fingerId", t.fingerId},
                {"position", Json::array({t.position.x, t.position.y})},
                {"deltaPosition", Json::array({t.deltaPosition.x, t.deltaPosition.y})},
                {"phase", TouchPhaseName(t.phase)}};
  }
};

class CameraLook : public Component {
  FC_COMPONENT(CameraLook, Component)
 public:
  // Tunables: set by the scene.
  float Sensitivity = 0;  // degrees per pixel of drag

  // The saved look-sensitivity option: doublings of Sensitivity, 0 (as on a first run) leaves it.
  static constexpr float kLookSensitivityMin = -2, kLookSensitivityMax = 2;
  static float SensitivityScale(float lookSensitivity);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void GetTouchInput();
  void SetRotationValues();
  void RotateCamera();

  // Internal state, in declared order.
  Ref<GameObject> Player_;  // the camera's parent
  float rotX = 0;           // accumulated pitch, degrees, -90..90
  float rotY = 0;           // yaw step for the next turn, degrees
  float TouchX_ = 0;
  float TouchY_ = 0;
  float Xrotation_ = 0;
  Touch Mytouch_;  // the latest record of the camera finger; all zero when none
  bool CanRotateCamera_ = true;  // declared settable too: a scene may clear it to stop the turning
  int CameraControlAreaTouchId = -1;

  Input* input_ = nullptr;
};

}  // namespace fc
