/*
 * Answers the city screen's buttons. Opening and declining go through ShowPanel, accepting a trip
 * home or to the shop through Leave, which clears the trip state before it loads the scene.
 * RespawnCar sets a slow car upright on a nearby road or, failing that, at a fixed shift from
 * where it is.
 */
#include "game/missions/ButtonClicks.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/SaveScript.h"
#include "game/flow/ShowFor.h"
#include "game/missions/ParkHereChecker.h"
#include "game/services/CarController.h"
#include "game/services/LoadingScreen.h"
#include "game/services/RouteNavigator.h"
#include "game/services/VehicleEnterExit.h"

namespace fc {

void ButtonClicks::Bind(ClassBuilder<ButtonClicks>& c) {
  c.field("GoToMenuPanel", &ButtonClicks::GoToMenuPanel);
  c.field("GoToShopPanel", &ButtonClicks::GoToShopPanel);
  c.field("noCarNearText", &ButtonClicks::noCarNearText);
  c.readOnly("clickSound", &ButtonClicks::clickSound);
  c.readOnly("playerCar", &ButtonClicks::playerCar);
  c.readOnly("driveReference", &ButtonClicks::driveReference);
  c.op("RespawnCar", &ButtonClicks::RespawnCar);
  c.op("HomeButton", &ButtonClicks::HomeButton);
  c.op("HomeButtonAccept", &ButtonClicks::HomeButtonAccept);
  c.op("HomeButtonDecline", &ButtonClicks::HomeButtonDecline);
  c.op("ShopButton", &ButtonClicks::ShopButton);
  c.op("ShopButtonAccept", &ButtonClicks::ShopButtonAccept);
  c.op("ShopButtonDecline", &ButtonClicks::ShopButtonDecline);
  c.op("BuyButtonAccept", &ButtonClicks::BuyButtonAccept);
  c.op("GetInButton", &ButtonClicks::GetInButton);
}

void ButtonClicks::Start() {
  // Without a tagged object the reference stays empty and Click is silent.
  if (GameObject* o = engine().FindWithTag("ClickSound")) clickSound = o->GetComponent<AudioSource>();
}

void ButtonClicks::Click() {
  if (clickSound) clickSound->Play();
}

void ButtonClicks::GetInButton() {
  VehicleEnterExit& cars = VehicleEnterExit::Of(engine());
  if (cars.vehicle() || cars.target())
    cars.Interact();
  else
    StartCoroutine(ShowFor(noCarNearText, kNoticeSeconds));
}

void ButtonClicks::RespawnCar() {
  Click();
  // Looked up on each press, so the button acts on whatever object carries the tag now.
  playerCar = engine().FindWithTag("Player");
  driveReference = playerCar ? playerCar->GetComponent<CarController>() : nullptr;
  if (!driveReference) return;
  const Rigidbody* body = playerCar->GetComponent<Rigidbody>();
  // A kinematic body rules the respawn out; a car without a Rigidbody may still be moved.
  if (driveReference->speed() < kRespawnBelowSpeed && !(body && body->isKinematic)) {
    Transform& t = playerCar->transform();
    // The fallback, kept when there is no navigator, no road data or no road within kRoadReach:
    // (10, 0, 20) becomes (10, 3, 15).
    Vec3 place = t.position() + kRespawnShift;
    const RouteNavigator* navigator = RouteNavigator::Find(engine());
    Vec3 onRoad;
    if (navigator && navigator->roads() && navigator->roads()->NearestPoint(t.position(), onRoad, kRoadReach)) {
      // The level direction from the car to the road point also leads on across the road. For a
      // car 10 units west of the edge, the second search starts 2.5 units east of that edge.
      Vec3 in = onRoad - t.position();
      in.y = 0;
      Vec3 further;
      // A car right at the road point gives no direction to normalise, so the first point stands.
      // It also stands when no road lies within 1 unit of the second search.
      if (in.sqrLength() > 1e-4f && navigator->roads()->NearestPoint(onRoad + in.normalized() * kIntoRoad, further, 1))
        onRoad = further;
      place = onRoad + Vec3::up() * kAboveRoad;
    }
    // Only the heading is kept; zero pitch and roll turn an overturned car upright.
    t.SetPositionAndRotation(place, Quat::Euler(0, t.eulerAngles().y, 0));
  }
}

void ButtonClicks::ShowPanel(GameObject* panel, bool shown) {
  Click();
  if (panel) panel->SetActive(shown);
}

void ButtonClicks::Leave(GameObject* panel, const std::string& scene) {
  Click();
  // These flags are static, so loading another scene does not reset them by itself.
  SaveScript::isTargetSet = false;
  SaveScript::showNewPassengerPanel = false;
  if (panel) panel->SetActive(false);
  ParkHereChecker::instance.reset();
  LoadingScreen& loading = LoadingScreen::Of(engine());
  loading.styleName = "Basic";
  loading.LoadScene(scene);
}

void ButtonClicks::HomeButton() { ShowPanel(GoToMenuPanel.get(), true); }
void ButtonClicks::HomeButtonDecline() { ShowPanel(GoToMenuPanel.get(), false); }
void ButtonClicks::HomeButtonAccept() { Leave(GoToMenuPanel.get(), "HouseScene"); }
void ButtonClicks::ShopButton() { ShowPanel(GoToShopPanel.get(), true); }
void ButtonClicks::ShopButtonDecline() { ShowPanel(GoToShopPanel.get(), false); }
void ButtonClicks::ShopButtonAccept() { Leave(GoToShopPanel.get(), "ShopScene"); }
void ButtonClicks::BuyButtonAccept() { Click(); }

}  // namespace fc
