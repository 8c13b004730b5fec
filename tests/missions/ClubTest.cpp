// The club's door: the ticket at night for 80, the 30-second club cutscene (sanity +15,
// the player at the club's exit after it), the door open for 120 s; by day a 1-second notice.
#include "engine/audio/AudioSource.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "game/missions/CutSceneEnter.h"
#include "game/missions/DayNightCycle.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// A day and a night of 60 s each (night from 60 s to 120 s).
constexpr const char* kStreet = R"({"name": "GameScene", "objects": [
  {"name": "Player", "tag": "FpsPlayer", "position": [3, 1, 4]},
  {"name": "ClubCam", "active": false},
  {"name": "TicketPanel", "active": false},
  {"name": "OpensAtNight", "active": false},
  {"name": "WalkControls"},
  {"name": "ClubScreen", "active": false, "components": {"AudioSource": {"clip": "club", "loop": true},
    "CutsceneScreen": {"seconds": 30, "hide": ["WalkControls"]}}},
  {"name": "Sounds", "children": [
    {"name": "Buy", "components": {"AudioSource": {"clip": "buy"}}},
    {"name": "Error", "components": {"AudioSource": {"clip": "error"}}},
    {"name": "Click", "components": {"AudioSource": {"clip": "click"}}}]},
  {"name": "Cycle", "components": {"DayNightCycle": {"cycleTime": 60}}},
  {"name": "ClubDoor", "tag": "ClubTrigger", "position": [0, 1, 10], "components": {
    "BoxCollider": {"size": [2, 2, 0.2]},
    "CutSceneEnter": {"clubCutsceneCam": "ClubCam", "buyTicketPanel": "TicketPanel",
      "clubOpensAtNightText": "OpensAtNight", "clubScreen": "ClubScreen", "buySound": "Sounds/Buy", "errorSound": "Sounds/Error",
      "clickSound": "Sounds/Click"}}}]})";

class ClubTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Load(kStreet);
    Frames(1);
    door = Get<CutSceneEnter>("ClubDoor");
    collider = Get<BoxCollider>("ClubDoor");
  }
  void At(double seconds) { RunUntil(kStart + seconds); }
  void Door() { Call("ClubDoor", "CutSceneEnter.BuyTicketPanel"); }
  void Accept() { Call("ClubDoor", "CutSceneEnter.BuyTicketAccept"); }
  bool DoorOpen() {
    const bool open = collider->isTrigger;
    EXPECT_EQ(Object("ClubDoor")->layer(), open ? 2 : 0);
    EXPECT_EQ(door->classInfo().field("ticketAlreadyBuyed")->get(*door), Json(open));
    return open;
  }

  static constexpr double kStart = 1.0 / 60;
  CutSceneEnter* door = nullptr;
  BoxCollider* collider = nullptr;
};

TEST_F(ClubTest, ByDayTheNoticeShowsForOneSecond) {
  At(10);
  Door();
  EXPECT_FALSE(Shown("TicketPanel"));
  EXPECT_TRUE(Shown("OpensAtNight"));
  EXPECT_EQ(Played("error"), 1);
  Run(0.95);
  EXPECT_TRUE(Shown("OpensAtNight"));
  Run(0.1);
  EXPECT_FALSE(Shown("OpensAtNight"));
}

TEST_F(ClubTest, AtNightThePanelOffersATicket) {
  At(61);
  Door();
  EXPECT_TRUE(Shown("TicketPanel"));
  EXPECT_FALSE(Shown("OpensAtNight"));
  Call("ClubDoor", "CutSceneEnter.BuyTicketDecline");
  EXPECT_FALSE(Shown("TicketPanel"));
  EXPECT_EQ(Played("click"), 1);
}

struct TicketCase {
  const char* name;
  float money;
  bool sold;
  float moneyAfter;
};

class ClubTicketTest : public ClubTest, public ::testing::WithParamInterface<TicketCase> {};

TEST_P(ClubTicketTest, TicketCostsEighty) {
  const TicketCase& c = GetParam();
  Write(store(), SaveKeys::Money, c.money);
  Write(store(), SaveKeys::Sanity, 50.0f);
  At(61);
  Door();
  Accept();
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), c.moneyAfter);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Sanity), c.sold ? 65.0f : 50.0f);
  EXPECT_EQ(Shown("TicketPanel"), !c.sold);  // refused: the panel stays open
  EXPECT_EQ(Shown("ClubCam"), c.sold);
  EXPECT_EQ(Shown("Player"), !c.sold);
  EXPECT_EQ(DoorOpen(), c.sold);
  EXPECT_EQ(Played("buy"), c.sold ? 1 : 0);
  EXPECT_EQ(Played("error"), c.sold ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Balances, ClubTicketTest,
                         ::testing::Values(TicketCase{"ExactlyEighty", 80, true, 0},
                                           TicketCase{"JustBelow", 79.99f, false, 79.99f},
                                           TicketCase{"Plenty", 200, true, 120}, TicketCase{"None", 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClubTest, CutsceneLastsThirtySecondsAndLeavesThePlayerAtTheClubsExit) {
  Write(store(), SaveKeys::Money, 100.0f);
  At(61);
  Door();
  Accept();
  Run(29.9);
  EXPECT_TRUE(Shown("ClubCam"));
  EXPECT_FALSE(Shown("Player"));
  // The night out shows on screen, with its music, and the walking controls are out of the way.
  EXPECT_TRUE(Shown("ClubScreen"));
  EXPECT_FALSE(Shown("WalkControls"));
  EXPECT_EQ(Played("club"), 1);
  Run(0.2);
  EXPECT_FALSE(Shown("ClubCam"));
  EXPECT_TRUE(Shown("Player"));
  EXPECT_FALSE(Shown("ClubScreen"));
  EXPECT_TRUE(Shown("WalkControls"));
  const Vec3 p = Object("Player")->transform().position();
  EXPECT_FLOAT_EQ(p.x, 42.44869f);
  EXPECT_FLOAT_EQ(p.y, 1.489998f);
  EXPECT_FLOAT_EQ(p.z, -81.03008f);
}

TEST_F(ClubTest, DoorStaysOpenForOneHundredTwentySecondsEvenIntoTheDay) {
  Write(store(), SaveKeys::Money, 100.0f);
  At(119);  // the very end of the night
  Door();
  Accept();
  EXPECT_TRUE(DoorOpen());
  At(121);
  EXPECT_FALSE(Get<DayNightCycle>("Cycle")->isNightTime);
  EXPECT_TRUE(Shown("ClubCam"));  // the full cutscene still plays
  At(148.9);
  EXPECT_TRUE(Shown("ClubCam"));
  At(149.1);
  EXPECT_FALSE(Shown("ClubCam"));
  At(238.9);
  EXPECT_TRUE(DoorOpen());
  At(239.1);
  EXPECT_FALSE(DoorOpen());
}

// What the physics world makes of the door: the look-at ray (default layers) and a cast over
// every layer that ignores trigger volumes, both along the street towards the door.
TEST_F(ClubTest, OpenDoorIsATriggerOnTheIgnoredLayerForThePhysicsWorld) {
  PhysicsWorld& world = engine.module<PhysicsWorld>();
  auto meets = [&](LayerMask mask, bool triggersToo) {
    world.queriesHitTriggers = triggersToo;
    RaycastHit hit;
    const bool met = world.Raycast({0, 1, 0}, {0, 0, 1}, hit, 50, mask) && hit.object == Object("ClubDoor");
    world.queriesHitTriggers = true;
    return met;
  };
  EXPECT_TRUE(meets(kDefaultRaycastLayers, true));
  EXPECT_TRUE(meets(~0, false));
  Write(store(), SaveKeys::Money, 100.0f);
  At(61);
  Door();
  Accept();
  Frames(1);
  EXPECT_FALSE(meets(kDefaultRaycastLayers, true));  // the look-at ray no longer finds it
  EXPECT_FALSE(meets(~0, false));                    // a trigger: nothing solid to bump into
  EXPECT_TRUE(meets(~0, true));
  At(182);
  EXPECT_TRUE(meets(kDefaultRaycastLayers, true));
  EXPECT_TRUE(meets(~0, false));
}

TEST_F(ClubTest, WhileTheDoorIsOpenThePanelIsNotOffered) {
  Write(store(), SaveKeys::Money, 500.0f);
  At(61);
  Door();
  Accept();
  At(100);  // still night, door open
  Door();
  EXPECT_FALSE(Shown("TicketPanel"));
  EXPECT_FALSE(Shown("OpensAtNight"));
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 420.0f);
  At(182);  // closed again, and night again from 180 s
  ASSERT_FALSE(DoorOpen());
  Door();
  EXPECT_TRUE(Shown("TicketPanel"));
}

}  // namespace
}  // namespace fc::gametest
