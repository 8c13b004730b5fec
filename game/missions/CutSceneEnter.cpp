/*
 * Runs the club door from the ticket offer to its closing. BuyTicketPanel makes the offer, and
 * BuyTicketAccept takes the money and starts two independent coroutines, the cutscene and the door
 * timer. They run side by side, so about 90 of the door's 120 seconds are left when the 30-second
 * cutscene ends.
 */
#include "game/missions/CutSceneEnter.h"

#include "engine/core/Engine.h"
#include "engine/physics/Colliders.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/ShowFor.h"
#include "game/missions/DayNightCycle.h"

namespace fc {

void CutSceneEnter::Bind(ClassBuilder<CutSceneEnter>& c) {
  c.field("clubCutsceneCam", &CutSceneEnter::clubCutsceneCam);
  c.field("buyTicketPanel", &CutSceneEnter::buyTicketPanel);
  c.field("clubOpensAtNightText", &CutSceneEnter::clubOpensAtNightText);
  c.field("clubScreen", &CutSceneEnter::clubScreen);
  c.field("buySound", &CutSceneEnter::buySound);
  c.field("errorSound", &CutSceneEnter::errorSound);
  c.field("clickSound", &CutSceneEnter::clickSound);
  c.readOnly("ticketAlreadyBuyed", &CutSceneEnter::ticketAlreadyBuyed);
  c.readOnly("fpsPlayer", &CutSceneEnter::fpsPlayer);
  c.op("BuyTicketPanel", &CutSceneEnter::BuyTicketPanel);
  c.op("BuyTicketAccept", &CutSceneEnter::BuyTicketAccept);
  c.op("BuyTicketDecline", &CutSceneEnter::BuyTicketDecline);
}

void CutSceneEnter::Start() { fpsPlayer = engine().FindWithTag("FpsPlayer"); }

bool CutSceneEnter::IsNight() const {
  DayNightCycle* cycle = engine().FindObjectOfType<DayNightCycle>();
  return cycle && cycle->isNightTime;  // no cycle in the scene: never night
}

void CutSceneEnter::BuyTicketPanel() {
  // While the door stands open, a further press neither offers a ticket nor shows the notice.
  if (ticketAlreadyBuyed) return;
  if (IsNight()) {
    if (buyTicketPanel) buyTicketPanel->SetActive(true);
  } else {
    if (errorSound) errorSound->Play();
    StartCoroutine(ClubNotOpened());
  }
}

void CutSceneEnter::BuyTicketAccept() {
  SettingsStore& store = Store(*this);
  // A balance of exactly 80 is enough and leaves 0.
  if (Read(store, SaveKeys::Money) >= kTicketPrice) {
    if (buySound) buySound->Play();
    Write(store, SaveKeys::Money, Read(store, SaveKeys::Money) - kTicketPrice);
    if (buyTicketPanel) buyTicketPanel->SetActive(false);
    StartCoroutine(ClubCutscene());
    StartCoroutine(OpenCloseClubDoors());
  } else {
    if (errorSound) errorSound->Play();  // the panel stays open
  }
}

void CutSceneEnter::BuyTicketDecline() {
  if (clickSound) clickSound->Play();
  if (buyTicketPanel) buyTicketPanel->SetActive(false);
}

Task CutSceneEnter::ClubNotOpened() { return ShowFor(clubOpensAtNightText, kNoticeSeconds); }

Task CutSceneEnter::ClubCutscene() {
  SettingsStore& store = Store(*this);
  // Written before the wait, so the gain is stored even if the cutscene is cut short.
  Write(store, SaveKeys::Sanity, Read(store, SaveKeys::Sanity) + kSanityGain);  // the meter caps it at 100
  // The camera comes on before the player goes off, and at the end the player returns before the
  // camera goes, so with both set there is no moment without either.
  if (clubCutsceneCam) clubCutsceneCam->SetActive(true);
  if (fpsPlayer) fpsPlayer->SetActive(false);
  if (clubScreen) clubScreen->SetActive(true);

  co_await WaitForSeconds{kClubCutsceneSeconds};

  if (clubScreen) clubScreen->SetActive(false);
  if (fpsPlayer) {
    // Moved while still inactive, so the player reappears at the exit and is not seen at the old
    // place first.
    fpsPlayer->transform().SetPosition(kPlayerAfterClub);
    fpsPlayer->SetActive(true);
  }
  if (clubCutsceneCam) clubCutsceneCam->SetActive(false);
}

// Open: the player walks through the door's collider, and the look-at ray no longer meets it.
// The physics world reads isTrigger when a collider joins it, so the collider rejoins.
void CutSceneEnter::SetDoorOpen(bool open) {
  if (BoxCollider* door = GetComponent<BoxCollider>(); door && door->isTrigger != open) {
    // A collider that was disabled beforehand stays disabled after the change.
    const bool wasEnabled = door->enabled();
    door->setEnabled(false);
    door->isTrigger = open;
    door->setEnabled(wasEnabled);
  }
  // Set even when the collider needed no change or is missing, since casts go by the layer.
  gameObject().setLayer(open ? kOpenDoorLayer : kClosedDoorLayer);
}

Task CutSceneEnter::OpenCloseClubDoors() {
  // The flag and the door change together on both sides of the wait; BuyTicketPanel relies on the
  // flag to know that the door is open.
  ticketAlreadyBuyed = true;
  SetDoorOpen(true);
  co_await WaitForSeconds{kDoorOpenSeconds};
  ticketAlreadyBuyed = false;
  SetDoorOpen(false);
}

}  // namespace fc
