// The club's door (tag "ClubTrigger", with a box collider). At night the interaction button's
// BuyTicketPanel offers a ticket for 80; buying it plays the 30-second club cutscene (sanity
// +15; the player then stands at the club's exit) and opens the door for 120 seconds. By day a
// notice says the club opens at night.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace fc {

class CutSceneEnter : public Component {
  FC_COMPONENT(CutSceneEnter, Component)
 public:
  static constexpr float kTicketPrice = 80;
  static constexpr float kClubCutsceneSeconds = 30;
  static constexpr float kSanityGain = 15;
  static constexpr float kDoorOpenSeconds = 120;
  static constexpr float kNoticeSeconds = 1;
  static constexpr Vec3 kPlayerAfterClub{42.44869f, 1.489998f, -81.03008f};
  static constexpr int kOpenDoorLayer = 2;  // skipped by casts with the default layer mask
  static constexpr int kClosedDoorLayer = 0;

  void Start() override;
  // Called by the interaction button on the door looked at.
  void BuyTicketPanel();
  // Bound to the ticket panel's accept and decline buttons.
  void BuyTicketAccept();
  void BuyTicketDecline();

 private:
  bool IsNight() const;
  void SetDoorOpen(bool open);
  Task ClubNotOpened();
  Task ClubCutscene();
  Task OpenCloseClubDoors();

  Ref<GameObject> clubCutsceneCam;
  Ref<GameObject> buyTicketPanel;
  Ref<GameObject> clubOpensAtNightText;
  Ref<GameObject> clubScreen;  // a CutsceneScreen: the veil, the clock and the music of the night out
  Ref<AudioSource> buySound;
  Ref<AudioSource> errorSound;
  Ref<AudioSource> clickSound;
  bool ticketAlreadyBuyed = false;  // true while the door stands open after a ticket was bought
  Ref<GameObject> fpsPlayer;        // the walking player, tagged "FpsPlayer"
};

}  // namespace fc
