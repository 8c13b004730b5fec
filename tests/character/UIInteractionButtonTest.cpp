// The use button: the vehicle step, then one action by the tag of the thing looked at, with the
// two refusal rules, eating and the price panel.
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/ui/DesktopControls.h"
#include "engine/ui/Widgets.h"
#include "game/character/DoorScript.h"
#include "game/player/ItemInteractions.h"
#include "game/economy/SalableData.h"
#include "game/services/CarController.h"
#include "game/services/VehicleEnterExit.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// The eye at the origin looks along +z at the thing 1.5 units ahead. `parent` (if any) holds it.
Json Scene(const std::string& tag, const Json& thing, const Json& parent = nullptr) {
  // A child's position is relative to its parent, so with a parent the 1.5 moves to the parent and
  // the thing stays at the same place in the world.
  Json looked = {{"name", "Thing"}, {"tag", tag}, {"position", {0, 0, parent.is_null() ? 1.5 : 0}}, {"components", thing}};
  // The box is 0.2 deep, so its near face lies at 1.5 - 0.1 = 1.4, well within the eye's distance
  // of 3.
  looked["components"]["BoxCollider"] = {{"size", {1, 1, 0.2}}};
  // One room serves all rows, so it holds the targets of every action. AtmPanel, NoSleep and
  // ClubClosed start inactive, so seeing one shown proves that the press did it.
  Json objects = Json::parse(R"([
    {"name": "Eye", "components": {"ItemInteractions": {"distance": 3}}},
    {"name": "Meters", "components": {"Hunger": {"foodText": "FoodText"}}},
    {"name": "FoodText", "components": {"Text": {}}},
    {"name": "Bite", "tag": "BiteSound", "components": {"AudioSource": {"clip": "bite"}}},
    {"name": "UseButton", "components": {"RectTransform": {}, "UIInteractionButton": {}}},
    {"name": "BuyPanel", "tag": "BuyPanel", "children": [{"name": "Label", "components": {"Text": {}}}]},
    {"name": "SellPanel", "tag": "SellPanel"},
    {"name": "Refusal", "tag": "YouCantCarryMore"},
    {"name": "Atm", "components": {"AtmManager": {"withrawMoneyPanel": "AtmPanel"}}},
    {"name": "AtmPanel", "active": false, "children": [{"name": "Offer", "components": {"Text": {}}}]},
    {"name": "Sleep", "components": {"SleepCutscene": {"cantSleepRightNowText": "NoSleep"}}},
    {"name": "NoSleep", "active": false},
    {"name": "ClubClosed", "active": false},
    {"name": "Bag", "active": true}])");
  if (parent.is_null()) {
    objects.push_back(looked);
  } else {
    // The tag and the collider stay on the child while the parent has the components, so the
    // action has to get from the object looked at to the one above it.
    objects.push_back({{"name", "Goods"}, {"position", {0, 0, 1.5}}, {"components", parent}, {"children", {looked}}});
  }
  return {{"name", "Room"}, {"objects", objects}};
}

// A free function, since the row callbacks receive only the engine and cannot use the fixture's
// helpers. Null means that either the object or the component is missing.
template <class T>
T* Find(Engine& engine, const std::string& path) {
  GameObject* o = engine.FindByPath(path);
  return o ? o->GetComponent<T>() : nullptr;
}

class UIInteractionButtonTest : public GameTest {
 protected:
  void Enter(const Json& scene) {
    engine.LoadSceneNow(scene, "test.json");
    Frames(2);  // the button's Start, then a look at the thing
  }
  // E clicks the button between two frames, as a key from the window does.
  void Press() {
    DesktopControls::Of(engine).OnKey(Key::E, true);
    DesktopControls::Of(engine).OnKey(Key::E, false);
  }
  float stored(const FloatKey& key) { return Read(store(), key); }
};

// One case of the tag table: `before` fills the store ahead of loading, `after` checks the room
// one frame after the press. `thing` and `parent` are component maps, and a null parent puts the
// thing at the top level.
struct Row {
  const char* what;
  std::string tag;
  Json thing, parent;
  std::function<void(SettingsStore&)> before;
  std::function<void(Engine&)> after;
};

TEST_F(UIInteractionButtonTest, EachTagRunsItsOwnAction) {
  auto none = [](SettingsStore&) {};
  const Row rows[] = {
      {"door", "Door", {{"DoorScript", Json::object()}}, nullptr, none,
       [](Engine& e) { EXPECT_TRUE(Find<DoorScript>(e, "Thing")->IsOpen()); }},
      {"hood", "Hood", {{"DoorScript", Json::object()}}, nullptr, none,
       [](Engine& e) { EXPECT_TRUE(Find<DoorScript>(e, "Thing")->IsOpen()); }},
      {"shop food, one at home", "ShopFood", {{"BuyableItem", {{"itemType", 4}, {"price", 2.5}}}}, nullptr,
       [](SettingsStore& s) { Write(s, SaveKeys::SnackSaved(4), 1); },
       [](Engine& e) {
         EXPECT_TRUE(gametest::Shown(e, "BuyPanel"));
         // The price is expected without padding zeros: 2.5, not 2.50.
         EXPECT_EQ(Find<Text>(e, "BuyPanel/Label")->text, "Price of this item: 2.5");
         EXPECT_FALSE(gametest::Shown(e, "Refusal"));
       }},
      {"shop food, two at home", "ShopFood", {{"BuyableItem", {{"itemType", 4}, {"price", 25}}}}, nullptr,
       [](SettingsStore& s) { Write(s, SaveKeys::SnackSaved(4), 2); },
       [](Engine& e) {
         EXPECT_TRUE(gametest::Shown(e, "Refusal"));
         // The label starts without text, so an empty one shows that no price was offered.
         EXPECT_EQ(Find<Text>(e, "BuyPanel/Label")->text, "");
       }},
      {"bed by day", "Bed", Json::object(), nullptr, none, [](Engine& e) { EXPECT_TRUE(gametest::Shown(e, "NoSleep")); }},
      {"club by day", "ClubTrigger", {{"CutSceneEnter", {{"clubOpensAtNightText", "ClubClosed"}}}}, nullptr, none,
       [](Engine& e) { EXPECT_TRUE(gametest::Shown(e, "ClubClosed")); }},
      {"cash machine", "Atm", Json::object(), nullptr, none, [](Engine& e) { EXPECT_TRUE(gametest::Shown(e, "AtmPanel")); }},
      {"goods, none carried", "SalableItem", Json::object(), {{"SalableData", Json::object()}},
       [](SettingsStore& s) { Write(s, SaveKeys::HowManySalablePicked, 0); },
       [](Engine& e) {
         EXPECT_TRUE(Find<SalableData>(e, "Goods")->isPicked);
         // The stored name is that of the parent with SalableData, not of the child that was
         // looked at.
         EXPECT_EQ(Read(e.module<SettingsStore>(), SaveKeys::CurrentItemName), "Goods");
         EXPECT_TRUE(gametest::Shown(e, "SellPanel"));
       }},
      {"goods, count 2", "SalableItem", Json::object(), {{"SalableData", Json::object()}},
       [](SettingsStore& s) { Write(s, SaveKeys::HowManySalablePicked, 2); },
       [](Engine& e) {
         // Only a count of exactly one refuses: 0 and 2 both let the goods be picked, so changing
         // the rule to "one or more" would fail here.
         EXPECT_TRUE(Find<SalableData>(e, "Goods")->isPicked);
         EXPECT_TRUE(gametest::Shown(e, "SellPanel"));
         EXPECT_FALSE(gametest::Shown(e, "Refusal"));
       }},
      {"goods, one carried", "SalableItem", Json::object(), {{"SalableData", Json::object()}},
       [](SettingsStore& s) { Write(s, SaveKeys::HowManySalablePicked, 1); },
       [](Engine& e) {
         EXPECT_FALSE(Find<SalableData>(e, "Goods")->isPicked);
         EXPECT_FALSE(gametest::Shown(e, "SellPanel"));
         EXPECT_TRUE(gametest::Shown(e, "Refusal"));
       }},
      {"delivery point", "FoodObjective", {{"ShoppingBagDisabler", {{"shoppingBag", "Bag"}}}}, nullptr, none,
       [](Engine& e) {
         EXPECT_FALSE(gametest::Shown(e, "Bag"));
         EXPECT_FALSE(gametest::Shown(e, "Thing"));
       }},
      {"buyer", "CarMechanicObjective", {{"CarMechanicDisabler", Json::object()}}, nullptr,
       [](SettingsStore& s) { Write(s, SaveKeys::HowManySalablePicked, 1); },
       [](Engine& e) { EXPECT_EQ(Read(e.module<SettingsStore>(), SaveKeys::HowManySalablePicked), 0); }},
      {"a tag outside the table", "Untagged", {{"DoorScript", Json::object()}}, nullptr, none,
       [](Engine& e) {
         // The thing does have a DoorScript, so this shows that the tag, not the component,
         // selects the action.
         EXPECT_FALSE(Find<DoorScript>(e, "Thing")->IsOpen());
         EXPECT_FALSE(gametest::Shown(e, "Refusal"));
       }},
      {"a door without its component", "Door", Json::object(), nullptr, none,
       [](Engine& e) { EXPECT_FALSE(gametest::Shown(e, "Refusal")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The framework has already run SetUp once and will run TearDown at the end, so this order
    // keeps the calls paired while giving each row a fresh store.
    TearDown();
    SetUp();
    // Written before the scene loads, so that start-up code already sees the values.
    row.before(store());
    Enter(Scene(row.tag, row.thing, row.parent));
    // Both panels must be hidden before the press, or finding them shown afterwards would prove
    // nothing.
    ASSERT_FALSE(Shown("SellPanel"));
    ASSERT_FALSE(Shown("Refusal"));
    Press();
    Frames(1);
    row.after(engine);
  }
}

// Counted from the first press, the second comes at 0.5 s and the checks at 0.95 and 1.05 s. The
// first refusal's end hides the panel at 1 s, although the second is then only half a second old;
// a repeated press does not extend the time.
TEST_F(UIInteractionButtonTest, TheRefusalShowsForOneSecondAndEachHidesItAtItsOwnEnd) {
  Write(store(), SaveKeys::SnackSaved(4), 2);
  Enter(Scene("ShopFood", {{"BuyableItem", {{"itemType", 4}, {"price", 5}}}}));
  Press();
  Run(0.5);
  Press();  // a second refusal half a second later
  Run(0.45);
  EXPECT_TRUE(Shown("Refusal"));
  Run(0.1);
  EXPECT_FALSE(Shown("Refusal"));  // the first one's end
  // Holds when the panel is hidden or its label is empty; only a visible price would fail.
  EXPECT_FALSE(Shown("BuyPanel") && Get<Text>("BuyPanel/Label")->text != "");
}

// Hunger goes from 90 to 90 + 30 = 120 in the store, and the next frame brings it down to 100.
// Sanity starts at 40, giving 40 + 8 = 48 or 40 - 5 = 35.
TEST_F(UIInteractionButtonTest, EatingAddsUncappedThenTheMeterShowsItCapped) {
  struct Case {
    const char* what;
    int restoreSanity;
    bool sanityWritten;
    float sanityAfter;
  };
  for (const Case& c : {Case{"a snack that calms", 8, true, 48}, Case{"one that upsets", -5, true, 35},
                        Case{"one without sanity", 0, false, 40}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Write(store(), SaveKeys::Hunger, 90.0f);
    Write(store(), SaveKeys::SnackCount(3), 2);
    Enter(Scene("EatableFood", {{"EatableItems", {{"restoreAmount", 30}, {"restoreSanity", c.restoreSanity}, {"itemType", 3}}}}));
    // Left unwritten in the case without sanity, so that the HasKey check below shows that eating
    // with a restore of 0 does not create the key.
    if (c.sanityWritten) Write(store(), SaveKeys::Sanity, 40.0f);
    const int bites = Played("bite");  // the engine's recorder spans the cases
    Press();
    // Read before another frame runs, since the meter's next update replaces the uncapped sum.
    EXPECT_FLOAT_EQ(stored(SaveKeys::Hunger), 120);
    EXPECT_EQ(store().HasKey(SaveKeys::Sanity), c.sanityWritten);
    if (c.sanityWritten) EXPECT_FLOAT_EQ(stored(SaveKeys::Sanity), c.sanityAfter);
    EXPECT_EQ(Read(store(), SaveKeys::SnackCount(3)), 1);
    EXPECT_EQ(Played("bite"), bites + 1);
    Frames(1);
    EXPECT_FLOAT_EQ(stored(SaveKeys::Hunger), 100);
    EXPECT_EQ(Get<Text>("FoodText")->text, "100 %");
  }
}

// No count is written for type 6, so it is taken as 0 and eating one leaves -1 instead of stopping
// at zero.
TEST_F(UIInteractionButtonTest, TheSnackCountHasNoLowerBound) {
  Enter(Scene("EatableFood", {{"EatableItems", {{"restoreAmount", 1}, {"itemType", 6}}}}));
  Press();
  EXPECT_EQ(Read(store(), SaveKeys::SnackCount(6)), -1);
}

// Standing by a car while looking at a door: one click gets in and opens the door; a click while
// looking at nothing only gets out again.
TEST_F(UIInteractionButtonTest, TheVehicleStepRunsWhateverIsLookedAt) {
  Json scene = Scene("Door", {{"DoorScript", Json::object()}, {"Animator", Json::object()}});
  // The floor's top lies at -1.5 + 0.5 = -1, below the line of sight, so it does not get between
  // the eye and the door.
  scene["objects"].push_back({{"name", "Floor"}, {"position", {0, -1.5, 0}}, {"components", {{"BoxCollider", {{"size", {20, 1, 20}}}}}}});
  // The walker and the car stand behind the eye, two units apart, so being near the car and
  // looking at the door are independent.
  scene["objects"].push_back({{"name", "Walker"}, {"position", {0, 0, -3}}, {"components", {{"VehiclePlayer", Json::object()}}}});
  scene["objects"].push_back({{"name", "Car"}, {"position", {2, 0, -3}}, {"components", {{"CarController", Json::object()}}}});
  Enter(scene);
  VehicleEnterExit& vehicles = VehicleEnterExit::Of(engine);
  // The car must already be the target, otherwise the press would have nothing to enter.
  ASSERT_EQ(vehicles.target().get(), Get<CarController>("Car"));
  Press();
  EXPECT_EQ(vehicles.vehicle().get(), Get<CarController>("Car"));
  EXPECT_TRUE(Get<DoorScript>("Thing")->IsOpen());
  EXPECT_TRUE(Get<Animator>("Thing")->IsTriggerSet("open"));
  // With the door inactive there is nothing ahead to act on, which leaves the vehicle step alone
  // for the second press.
  Object("Thing")->SetActive(false);
  Frames(1);
  // Cleared by hand so that the press does not depend on what the last look left in the flag.
  Get<ItemInteractions>("Eye")->canSeePickup = false;
  Press();
  EXPECT_EQ(vehicles.vehicle().get(), nullptr);
}

}  // namespace
}  // namespace fc::gametest
