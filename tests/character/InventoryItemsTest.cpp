// The items of the inventory: picking up, the first-aid kit, the crate's prompts, and dragging
// a slot's picture inside and outside the slot bar.
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/character/Crate.h"
#include "game/flow/GameManager.h"
#include "game/inventory/ItemDragHandler.h"
#include "tests/character/SurvivalTestSupport.h"

namespace fc::gametest {
namespace {

class InventoryItemsTest : public SurvivalTest {
 protected:
  std::string message() { return Get<Text>("Canvas/Hud/Message")->text; }
  bool messageShown() { return Shown("Canvas/Hud/Message"); }
};

TEST_F(InventoryItemsTest, PickingUpTakesTheItemInAndClosesTheMessage) {
  Json gem = Item("Gem", "Gem", {0.5f, 0.15f, 0}, {{"picture", "gem"}, {"interactionText", "Press F to take the gem"}});
  gem["components"]["Rigidbody"] = Json::object();
  Enter(Camp(Json::array({gem, Item("Axe", "Axe", {4, 0.15f, 0}, {{"itemType", 2}, {"useAfterPickup", true}})})));
  Frames(2);  // the gem lies in the character's reach
  EXPECT_TRUE(messageShown());
  EXPECT_EQ(message(), "Press F to take the gem");
  Call("Character", "PlayerControllerLowPolly.InteractWithItem");
  EXPECT_FALSE(messageShown());
  EXPECT_TRUE(bag().Holds(*Get<InventoryItemBase>("Gem")));
  EXPECT_FALSE(Object("Gem")->activeSelf());
  Frames(1);
  EXPECT_EQ(Get<Rigidbody>("Gem"), nullptr);
  EXPECT_EQ(Get<Image>("Canvas/Hud/Slot0/Picture")->sprite, "gem");
  EXPECT_TRUE(Shown("Canvas/Hud/Slot0/Picture"));
  EXPECT_FALSE(Shown("Canvas/Hud/Slot1/Picture"));
  EXPECT_EQ(Get<ItemDragHandler>("Canvas/Hud/Slot0/Picture")->Item().get(), Get<InventoryItemBase>("Gem"));
  PickUp("Axe");  // used at once: in the hand
  EXPECT_EQ(character->GetCurrentItem(), Named("Axe")->GetComponent<InventoryItemBase>());
  Call("Character", "PlayerControllerLowPolly.InteractWithItem");  // nothing in reach: nothing happens
  EXPECT_EQ(bag().items().size(), 2u);
}

TEST_F(InventoryItemsTest, AFirstAidKitHealsUpToTheStartHealthAndIsUsedUp) {
  struct Case {
    const char* what;
    bool managerKnowsTheCharacter;
    int healthAfter;
    bool kitLeft;
  };
  for (const Case& c : {Case{"at 95 of 100", true, 100, false}, Case{"no character to heal", false, 95, true}}) {
    SCOPED_TRACE(c.what);
    ResetProcessState();
    Json manager = {{"name", "GameManager"}, {"components", {{"GameManager", {{"Player", c.managerKnowsTheCharacter ? Json("Character") : Json(nullptr)}}}}}};
    Enter(Camp(Json::array({manager, Item("Kit", "FirstAid", {3, 0.15f, 3}, {{"itemType", 1}})})));
    character->Health = 95;
    bag().AddItem(*Get<InventoryItemBase>("Kit"));
    Use("Kit");
    Frames(1);
    EXPECT_EQ(character->Health, c.healthAfter);
    EXPECT_EQ(Object("Kit") != nullptr, c.kitLeft);
    EXPECT_EQ(bag().items().size(), c.kitLeft ? 1u : 0u);
  }
}

TEST_F(InventoryItemsTest, TheCratesPromptOffersWhatTheNextPressDoes) {
  Json crate = {{"name", "Crate"}, {"position", {0.5, 0.5, 0}},
                {"components", {{"Crate", {{"interactionText", "Press F to open"}}}, {"Animator", Json::object()}, {"BoxCollider", Json::object()}}}};
  Enter(Camp(Json::array({crate})));
  Frames(2);
  EXPECT_EQ(message(), "Press F to open");
  Call("Character", "PlayerControllerLowPolly.InteractWithItem");
  EXPECT_TRUE(Get<Animator>("Crate")->GetBool("open"));
  EXPECT_EQ(Get<Crate>("Crate")->interactionText, "Press F to close");
  EXPECT_TRUE(messageShown());  // a crate is no inventory item: it stays the one in reach
  EXPECT_EQ(message(), "Press F to open");  // the open panel keeps its text
  Call("Character", "PlayerControllerLowPolly.InteractWithItem");
  EXPECT_FALSE(Get<Animator>("Crate")->GetBool("open"));
  EXPECT_EQ(Get<Crate>("Crate")->interactionText, "Press F to open");
  EXPECT_TRUE(bag().items().empty());
}

// The camera looks down on the ground ahead; a wall stands to its right. Letting the picture go
// inside the slot bar keeps the item; outside, the item lands on the ground under the pointer,
// or beside the wall when the pointer shows the wall, never inside it.
TEST_F(InventoryItemsTest, DraggingAPictureOutOfTheBarDropsItsItemUnderThePointer) {
  struct Case {
    const char* what;
    Vec2 release;
    bool dropped;
  };
  const Json wall = {{"name", "Wall"}, {"position", {3, 1, 4}}, {"components", {{"BoxCollider", {{"size", {2, 2, 2}}}}}}};
  for (const Case& c : {Case{"inside the bar", {660, 70}, false}, Case{"on open ground", {640, 500}, true},
                        Case{"on the wall", {900, 420}, true}}) {
    SCOPED_TRACE(c.what);
    Enter(Camp(Json::array({wall, Item("Gem", "Gem", {-3, 0.15f, -3})})));
    bag().AddItem(*Get<InventoryItemBase>("Gem"));
    Object("Gem")->SetActive(false);
    GameObject& picture = *Object("Canvas/Hud/Slot0/Picture");
    PointerEvent e;
    e.position = picture.GetComponent<RectTransform>()->screenRect().center();
    engine.SendPointer(picture, Engine::Pointer::Down, e);
    e.position = c.release;
    engine.SendPointer(picture, Engine::Pointer::Drag, e);
    EXPECT_NEAR(Distance({c.release.x, c.release.y, 0}, {picture.GetComponent<RectTransform>()->screenRect().center().x,
                                                         picture.GetComponent<RectTransform>()->screenRect().center().y, 0}),
                0, 0.01f);
    engine.SendPointer(picture, Engine::Pointer::Up, e);
    EXPECT_EQ(picture.GetComponent<RectTransform>()->offset, Vec3{});  // back in its slot
    EXPECT_EQ(bag().items().empty(), c.dropped);
    EXPECT_EQ(Object("Gem")->activeSelf(), c.dropped);
    if (!c.dropped) continue;
    Object("Gem")->SetActive(false);  // its own box out of the way
    const Vec3 at = Object("Gem")->transform().position();
    const PhysicsWorld& world = engine.module<PhysicsWorld>();
    EXPECT_FALSE(world.CheckCapsule(at, at, 0.14f));
    RaycastHit below;
    ASSERT_TRUE(world.Raycast(at, Vec3::down(), below, 1));
    EXPECT_NEAR(below.distance, 0.16f, 0.01f);  // resting on what is under it
    Object("Gem")->SetActive(true);
  }
}

}  // namespace
}  // namespace fc::gametest
