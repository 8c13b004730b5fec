#include "game/missions/ParkCar.h"

#include "engine/core/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/missions/DeliveryPanel.h"
#include "game/missions/WheelZone.h"
#include "game/services/RouteNavigator.h"

namespace fc {

namespace {
constexpr float kMarkerShownHeight = 0.15f;
// Tints on the 0-to-1 scale: the hotel's sign shows, the spot's own sign hides.
constexpr Color kSignShown{255, 255, 255, 255};
constexpr Color kSignHidden{255, 255, 255, 0};
}  // namespace

void ParkCar::Bind(ClassBuilder<ParkCar>& c) {
  c.field("snacksOnGround", &ParkCar::snacksOnGround_);
  c.readOnly("carSnacks", &ParkCar::carSnacks_);
  c.readOnly("collisionCount", &ParkCar::collisionCount_);
  c.readOnly("playerCar", &ParkCar::playerCar_);
  c.readOnly("hotel", &ParkCar::hotel_);
  c.readOnly("isInCar", &ParkCar::isInCar_);
  c.readOnly("isParked", &ParkCar::isParked_);
  c.readOnly("parkHereImage", &ParkCar::parkHereImage_);
  c.readOnly("hotelParkSprite", &ParkCar::hotelParkSprite_);
  c.field("myParkTeleport", &ParkCar::myParkTeleport);
  c.readOnly("myHotelParkTeleport", &ParkCar::myHotelParkTeleport_);
  c.readOnly("backToHotelPanel", &ParkCar::backToHotelPanel_);
  c.readOnly("backToHotelBackgroundImage", &ParkCar::backToHotelBackgroundImage_);
  c.readOnly("backToHotelText", &ParkCar::backToHotelText_);
  c.readOnly("backToHotelButton", &ParkCar::backToHotelButton_);
}

void ParkCar::Start() {
  Engine& e = engine();
  playerCar_ = wheelzone::FirstCar(e);
  hotel_ = e.FindWithTag("Hotel");
  backToHotelPanel_ = e.FindWithTag("BackToHotelPanel");
  parkHereImage_ = gameObject().GetComponentInChildren<SpriteRenderer>(true);
  hotelParkSprite_ = e.FindWithTag("HotelParkSprite");
  backToHotelBackgroundImage_ = e.FindWithTag("BackToHotelBG");
  backToHotelButton_ = e.FindWithTag("BackToHotelButton");
  backToHotelText_ = e.FindWithTag("BackToHotelText");
  if (backToHotelText_)
    if (Text* text = backToHotelText_->GetComponent<Text>()) text->text = "Deliver food items to Dedi Duzeru!";
  myHotelParkTeleport_ = e.FindWithTag("MyHotelTeleport");
  carSnacks_ = e.FindWithTag("CarSnacks");
}

void ParkCar::OnTriggerEnter(Collider& other) { collisionCount_ += wheelzone::CountChange(other, true); }
void ParkCar::OnTriggerExit(Collider& other) { collisionCount_ += wheelzone::CountChange(other, false); }

void ParkCar::Update() {
  if (!isParked_ && wheelzone::IsParked(collisionCount_, playerCar_.get())) StopCar();
  // The goods ride in the car, and the way leads to the hotel, until the hotel removes the spot.
  // Not in the frame of its removal: the hotel has stopped the navigator then, and a spot that
  // updates after it would otherwise leave the navigator pointing at the hotel after the trip.
  if (isInCar_ && !gameObject().destroying()) {
    if (snacksOnGround_) snacksOnGround_->SetActive(false);
    if (carSnacks_) carSnacks_->transform().SetLocalScale({1, 1, 1});
    if (RouteNavigator* navigator = RouteNavigator::Find(engine()); navigator && hotel_)
      navigator->SetTarget(hotel_->transform().position());
  }
}

void ParkCar::StopCar() {
  isParked_ = true;
  wheelzone::HoldWithBrakes(playerCar_.get());
  deliverypanel::SetShown(backToHotelPanel_, backToHotelBackgroundImage_, backToHotelText_, backToHotelButton_, true);
  Log("Vehicle Parked Succesfully");
  if (backToHotelPanel_) backToHotelPanel_->SetActive(true);
  if (hotelParkSprite_)
    if (auto* sign = hotelParkSprite_->GetComponent<SpriteRenderer>()) sign->color = kSignShown;
  if (myHotelParkTeleport_) {
    Transform& marker = myHotelParkTeleport_->transform();
    const Vec3 at = marker.position();
    marker.SetPosition({at.x, kMarkerShownHeight, at.z});
  }
  isInCar_ = true;
  wheelzone::SetControl(playerCar_.get(), true);  // the player drives on
  if (parkHereImage_) parkHereImage_->color = kSignHidden;
  if (myParkTeleport) myParkTeleport->SetActive(false);
}

}  // namespace fc
