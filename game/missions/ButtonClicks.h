// The city screen's buttons: put the car back on its wheels, and go home or to the shop, each
// behind a confirmation panel. Leaving the city ends any taxi trip under way. A car put back on
// its wheels goes onto the nearest road of the route navigator's, where the scene has one,
// facing as it did; elsewhere it goes up and back by kRespawnShift. "Get in" with no car in
// reach shows a notice for a second.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace fc {

class CarController;

class ButtonClicks : public Component {
  FC_COMPONENT(ButtonClicks, Component)
 public:
  // Below this speed the car may be put back on its wheels.
  static constexpr float kRespawnBelowSpeed = 5;
  static constexpr Vec3 kRespawnShift{0, 3, -5};  // in world axes
  // How far the nearest road may be, and how high over it the car is put (it drops onto it).
  static constexpr float kRoadReach = 40;
  static constexpr float kAboveRoad = 1;
  // From a road's edge this far further in, so that the whole car stands on the road.
  static constexpr float kIntoRoad = 2.5f;
  static constexpr float kNoticeSeconds = 1;

  Ref<GameObject> GoToMenuPanel;
  Ref<GameObject> GoToShopPanel;
  Ref<GameObject> noCarNearText;

  void Start() override;
  // Bound to the city screen's buttons.
  void RespawnCar();
  void HomeButton();
  void HomeButtonAccept();
  void HomeButtonDecline();
  void ShopButton();
  void ShopButtonAccept();
  void ShopButtonDecline();
  void BuyButtonAccept();
  void GetInButton();

 private:
  void Click();
  void ShowPanel(GameObject* panel, bool shown);
  void Leave(GameObject* panel, const std::string& scene);

  Ref<AudioSource> clickSound;
  Ref<GameObject> playerCar;
  Ref<CarController> driveReference;
};

}  // namespace fc
