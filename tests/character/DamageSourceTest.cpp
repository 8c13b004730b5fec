// Damage zones: one hit per entry or repeated hits while the zone's flag stays set, what clears
// the flag, two entries at once, and a change of the amount during a run.
#include "game/character/DamageSource.h"
#include "tests/character/SurvivalTestSupport.h"

namespace fc::gametest {
namespace {

Json Zone(bool repeating) {
  return {{"name", "Fire"}, {"position", {10, 0.5, 10}},
          {"components", {{"BoxCollider", {{"size", {2, 1, 2}}, {"isTrigger", true}}}, {"DamageSource", {{"Repeating", repeating}}}}}};
}

class DamageSourceTest : public SurvivalTest {
 protected:
  DamageSource& zone() { return *Get<DamageSource>("Fire"); }
  void Step(const std::string& path = "Character") { zone().OnTriggerEnter(*Object(path)->GetComponent<Collider>()); }
  void Leave(const std::string& path) { zone().OnTriggerExit(*Object(path)->GetComponent<Collider>()); }
};

TEST_F(DamageSourceTest, AOneHitZoneHurtsOncePerEntry) {
  Enter(Camp(Json::array({Zone(false)})));
  Step();
  Run(1);
  EXPECT_EQ(character->Health, 99);
  Step();
  EXPECT_EQ(character->Health, 98);
}

TEST_F(DamageSourceTest, ARepeatingZoneHitsAtOnceAndEveryTenthUntilTheCharacterDies) {
  Enter(Camp(Json::array({Zone(true)}), {{"Health", 3}}));
  Step();
  EXPECT_EQ(character->Health, 2);
  Frames(5);  // 0.083 s
  EXPECT_EQ(character->Health, 2);
  Frames(1);  // 0.1 s
  EXPECT_EQ(character->Health, 1);
  Run(0.1);
  EXPECT_EQ(character->Health, 0);
  EXPECT_FALSE(zone().IsCausingDamage());
  Run(1);
  EXPECT_EQ(deaths, 1);  // not hit again
}

TEST_F(DamageSourceTest, TwoEntriesHitTwicePerTickAndTheAmountIsReadAtEachHit) {
  Enter(Camp(Json::array({Zone(true)})));
  Step();
  Step();
  EXPECT_EQ(character->Health, 98);
  zone().DamageAmount = 5;
  Run(0.1);
  EXPECT_EQ(character->Health, 88);
}

// Leaving clears the flag only for an object with a first-person controller.
TEST_F(DamageSourceTest, OnlyAFirstPersonPlayerLeavingStopsTheHurt) {
  const Json walker = {{"name", "Walker"}, {"position", {-10, 1.08, -10}},
                       {"components", {{"CharacterMover", Json::object()}, {"PlayerController", Json::object()}}}};
  Enter(Camp(Json::array({Zone(true), walker})));
  Step();
  Leave("Character");
  Run(0.5);
  const int hurt = 100 - character->Health;
  EXPECT_GE(hurt, 5);
  Leave("Walker");
  const int health = character->Health;
  EXPECT_FALSE(zone().IsCausingDamage());
  Run(0.5);
  EXPECT_EQ(character->Health, health);  // the running waits end without another hit
}

}  // namespace
}  // namespace fc::gametest
