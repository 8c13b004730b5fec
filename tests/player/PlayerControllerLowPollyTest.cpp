// The survival character: hunger and death, damage, healing and eating with their bars, carrying
// and swapping items, dropping them (with the immunity that ends after every drop), the drop key
// read in physics steps, and walking with the keys or the on-screen joystick.
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Joystick.h"
#include "tests/character/SurvivalTestSupport.h"
#include "tests/player/PlayerTestSupport.h"

namespace fc::gametest {
namespace {

using playertest::Declared;

class PlayerControllerLowPollyTest : public SurvivalTest {
 protected:
  HealthBar& bar(const std::string& which) { return *Get<HealthBar>("Canvas/Hud/Bars_Panel/" + which); }
  bool fired(const std::string& trigger) { return Get<Animator>("Character")->IsTriggerSet(trigger); }
  void Settle() { Get<Animator>("Character")->ResetTrigger("death"); }
};

TEST_F(PlayerControllerLowPollyTest, NeverFedItDiesOfHungerAtFortyNineAndAHalfSecondsOnce) {
  Enter(Camp());
  EXPECT_EQ(character->Food, 99);  // the first tick falls at start
  EXPECT_EQ(bar("FoodBar").Max, 100);
  EXPECT_EQ(bar("FoodBar").CurrentValue(), 99);
  Run(49.4);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(character->Food, 1);
  Run(5);
  EXPECT_EQ(deaths, 1);
  EXPECT_NEAR(deathTime, 49.5, 0.02);
  EXPECT_EQ(character->Food, 0);
  EXPECT_TRUE(character->IsDead());
  EXPECT_TRUE(fired("death"));
}

TEST_F(PlayerControllerLowPollyTest, KilledByDamageItDiesAgainWhenFoodRunsOut) {
  Enter(Camp(Json::array(), {{"Food", 81}}));
  ASSERT_EQ(character->Food, 80);
  character->TakeDamage(30);
  EXPECT_EQ(character->Health, 70);
  EXPECT_EQ(bar("HealthBar").CurrentValue(), 70);
  EXPECT_EQ(bar("HealthBar").Max, 100);
  character->TakeDamage(100);
  EXPECT_EQ(character->Health, 0);
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(fired("death"));
  Settle();
  character->TakeDamage(5);  // at 0: stays at 0 and dies again
  EXPECT_EQ(character->Health, 0);
  EXPECT_EQ(bar("HealthBar").CurrentValue(), 0);
  EXPECT_EQ(deaths, 2);
  Run(40.1);
  EXPECT_EQ(character->Food, 0);
  EXPECT_EQ(deaths, 3);
  EXPECT_TRUE(fired("death"));
}

TEST_F(PlayerControllerLowPollyTest, EatingAndHealingStopAtTheStartValues) {
  struct Case {
    const char* what;
    int start, amount, expected;
  };
  constexpr int kMost = std::numeric_limits<int>::max();
  for (const Case& c : {Case{"from 90 by 30", 90, 30, 100}, Case{"from 50 by 30", 50, 30, 80}, Case{"by 0", 60, 0, 60},
                        Case{"by the most an int holds", 50, kMost, 100}}) {
    SCOPED_TRACE(c.what);
    Enter(Camp());
    character->Food = c.start;
    character->Eat(c.amount);
    EXPECT_EQ(character->Food, c.expected);
    EXPECT_EQ(bar("FoodBar").CurrentValue(), c.expected);
    character->Health = c.start;
    character->Rehab(c.amount);
    EXPECT_EQ(character->Health, c.expected);
    EXPECT_EQ(bar("HealthBar").CurrentValue(), c.expected);
  }
}

// Amounts from outside (a script's call line) at an int's ends: the sum never wraps round.
TEST_F(PlayerControllerLowPollyTest, DamageAtAnIntsEndsNeitherWrapsNorSparesTheCharacter) {
  Enter(Camp());
  character->TakeDamage(std::numeric_limits<int>::min());  // a negative damage heals, as far as an int goes
  EXPECT_EQ(character->Health, std::numeric_limits<int>::max());
  EXPECT_FALSE(character->IsDead());
  character->TakeDamage(std::numeric_limits<int>::max());
  EXPECT_EQ(character->Health, 0);
  EXPECT_EQ(deaths, 1);
  character->Health = std::numeric_limits<int>::max();
  character->Rehab(std::numeric_limits<int>::max());
  EXPECT_EQ(character->Health, 100);
}

// Food set from outside (a script's set line) at an int's low end: the hunger tick ends it at 0
// instead of wrapping it round to a full stomach.
TEST_F(PlayerControllerLowPollyTest, HungerFromAnIntsLowEndStarvesAndDoesNotWrap) {
  Enter(Camp());
  character->Food = std::numeric_limits<int>::min();
  character->IncreaseHunger();
  EXPECT_EQ(character->Food, 0);
  EXPECT_TRUE(character->IsDead());
}

TEST_F(PlayerControllerLowPollyTest, UsedItemsGoToTheHandOneAtATimeAndConsumablesNever) {
  Enter(Camp(Json::array({Item("Axe", "Axe", {3, 0.15f, 0}, {{"itemType", 2}, {"pickPosition", {0, 0.1, 0}}}),
                          Item("Gem", "Gem", {-3, 0.15f, 0}),
                          Item("Snack", "Gem", {0, 0.15f, 3}, {{"itemType", 1}})})));
  // Held by pointer: a carried item's path runs through the hand.
  GameObject *axe = Object("Axe"), *gem = Object("Gem"), *snack = Object("Snack");
  Transform& hand = Object("Character/Hand")->transform();
  for (const char* item : {"Axe", "Gem", "Snack"}) PickUp(item);
  EXPECT_EQ(bag().items().size(), 2u);
  EXPECT_TRUE(snack->activeSelf());  // no slot left: it stays where it lies, still in reach
  EXPECT_EQ(Declared(*character, "mInteractItem"), "Snack");
  EXPECT_FALSE(axe->activeSelf());
  Use("Axe");
  EXPECT_EQ(character->GetCurrentItem(), axe->GetComponent<InventoryItemBase>());
  EXPECT_TRUE(character->IsArmed());
  EXPECT_TRUE(axe->activeSelf());
  EXPECT_EQ(axe->transform().parent(), &hand);
  EXPECT_NEAR(Distance(axe->transform().localPosition(), {0, 0.1f, 0}), 0, 1e-5f);
  character->OnTriggerEnter(*axe->GetComponent<Collider>());  // the axe in the hand touches it
  EXPECT_EQ(Declared(*character, "mInteractItem"), "Snack");
  Use("Gem");
  EXPECT_EQ(character->GetCurrentItem(), gem->GetComponent<InventoryItemBase>());
  EXPECT_FALSE(character->IsArmed());
  EXPECT_FALSE(axe->activeSelf());
  EXPECT_EQ(axe->transform().parent(), nullptr);
  bag().RemoveItem(*gem->GetComponent<InventoryItemBase>());
  bag().AddItem(*snack->GetComponent<InventoryItemBase>());
  Use("Snack");
  EXPECT_EQ(character->GetCurrentItem(), nullptr);
  EXPECT_EQ(snack->transform().parent(), nullptr);
}

// Dropping makes the character immune for a quarter second, and then vulnerable again whether
// or not the item already had a body of its own (which then gets no second body and no push).
TEST_F(PlayerControllerLowPollyTest, DroppingEndsItsImmunityAfterAQuarterSecondWithOrWithoutABody) {
  struct Case {
    const char* what;
    bool hasBody;
  };
  for (const Case& c : {Case{"a bare item", false}, Case{"an item with a body", true}}) {
    SCOPED_TRACE(c.what);
    Json axe = Item("Axe", "Axe", {1, 0.15f, 0}, {{"itemType", 2}});
    if (c.hasBody) axe["components"]["Rigidbody"] = {{"isKinematic", true}};
    Enter(Camp(Json::array({axe})));
    bag().AddItem(*Get<InventoryItemBase>("Axe"));
    Use("Axe");
    character->DropCurrentItem();
    EXPECT_FALSE(character->CanTakeDamage());
    EXPECT_TRUE(fired("tr_drop"));
    EXPECT_EQ(character->GetCurrentItem(), nullptr);
    EXPECT_TRUE(bag().items().empty());
    EXPECT_TRUE(Object("Axe")->activeSelf());
    EXPECT_EQ(Object("Axe")->transform().parent(), nullptr);
    EXPECT_EQ(Object("Axe")->GetComponents<Rigidbody>().size(), 1u);
    character->TakeDamage(10);
    EXPECT_EQ(character->Health, 100);
    Run(0.2);
    EXPECT_FALSE(character->CanTakeDamage());
    Run(0.1);
    EXPECT_TRUE(character->CanTakeDamage());
    character->TakeDamage(10);
    EXPECT_EQ(character->Health, 90);
  }
}

// R is read in physics steps: a press in a frame that runs no step drops at the next step.
TEST_F(PlayerControllerLowPollyTest, TheDropKeyCountsInTheNextPhysicsStep) {
  struct Case {
    const char* what;
    std::vector<double> frames;  // lengths of the frames after the press
  };
  for (const Case& c : {Case{"a frame without a step, then one", {0.001, 0.02}}, Case{"a frame with a step", {0.02}}}) {
    SCOPED_TRACE(c.what);
    Enter(Camp(Json::array({Item("Axe", "Axe", {2, 0.15f, 2}, {{"itemType", 2}}),
                            Item("Gem", "Gem", {-2, 0.15f, 2})})));
    engine.Frame(0.02);  // the clock at a step boundary
    for (const char* item : {"Axe", "Gem"}) bag().AddItem(*Named(item)->GetComponent<InventoryItemBase>());
    Use("Axe");
    Input& input = Input::Of(engine);
    input.SetKey(Key::R, true);
    engine.Frame(c.frames[0]);
    if (c.frames.size() > 1) {
      EXPECT_EQ(character->GetCurrentItem(), Named("Axe")->GetComponent<InventoryItemBase>());  // no step yet
      engine.Frame(c.frames[1]);
    }
    EXPECT_EQ(character->GetCurrentItem(), nullptr);
    EXPECT_EQ(bag().items().size(), 1u);  // the gem stays
    input.SetKey(Key::R, false);
  }
}

// The axes (keys) and the on-screen joystick (a finger) both walk it; the keys push both at once
// and must not make it faster.
TEST_F(PlayerControllerLowPollyTest, WalkingDiagonallyOrWithKeysAndStickIsNoFasterThanStraight) {
  struct Case {
    const char* what;
    float h, v;            // axes
    float stickX, stickY;  // the on-screen joystick
  };
  for (const Case& c : {Case{"straight", 0, 1, 0, 0}, Case{"diagonal", 1, 1, 0, 0}, Case{"sideways", 1, 0, 0, 0},
                        Case{"joystick alone", 0, 0, 0, 1}, Case{"joystick diagonal", 0, 0, -1, 1},
                        Case{"keys and joystick", 0, 1, 0, 1}}) {
    SCOPED_TRACE(c.what);
    Enter(Camp(Json::array({Json::parse(R"({"name": "Stick", "tag": "Joystick",
      "components": {"RectTransform": {}, "Joystick": {}}})")})));
    Run(0.5);
    Input& input = Input::Of(engine);
    input.SetAxis(Axis::Horizontal, c.h);
    input.SetAxis(Axis::Vertical, c.v);
    Get<Joystick>("Stick")->SetValue(c.stickX, c.stickY);
    Run(2);  // time to turn the way wished
    const Vec3 from = Object("Character")->transform().position();
    Run(1);
    Vec3 moved = Object("Character")->transform().position() - from;
    moved.y = 0;
    EXPECT_LE(moved.length(), 5.02f);
    EXPECT_GT(moved.length(), 4.5f);
    input.SetAxis(Axis::Horizontal, 0);
    input.SetAxis(Axis::Vertical, 0);
  }
}

}  // namespace
}  // namespace fc::gametest
