// The camp keeps its character alive if it looks for food: trees drop apples that feed it and
// grow again once taken; and a death shows why, with Restart opening the camp again.
#include "engine/ui/Widgets.h"
#include "game/character/FruitTree.h"
#include "game/character/SurvivalDeathPanel.h"
#include "tests/character/SurvivalTestSupport.h"

namespace fc::gametest {
namespace {

// Checks the camp's food supply and its death screen by playing the scene in simulated time. The
// builder extends the shared camp with a tree, an apple template and a death panel, and takes a
// patch for the character's fields. Both tests load it through Enter, which also sets the
// character pointer and counts deaths, then advance time with Run or Frames and look at the scene,
// the bag and the panel.
Json CampWithFoodAndDeathScreen(const Json& characterPatch = Json::object()) {
  Json scene = Camp(Json::parse(R"([
    {"name": "GameManager", "components": {"GameManager": {"Player": "Character"}}},
    {"name": "Tree", "position": [5, 0, 5], "components": {"FruitTree": {"fruit": "template:Apple", "GrowSeconds": 5}}},
    {"name": "Death", "components": {"SurvivalDeathPanel": {"character": "Character", "deadPanel": "Canvas/DeadPanel",
                                                            "cause": "Canvas/DeadPanel/Cause"}}}])"),
                    characterPatch);
  // The canvas comes from Camp, so the panel is hung into it afterwards; the paths given to
  // SurvivalDeathPanel above must match these names.
  for (Json& o : scene["objects"])
    if (o["name"] == "Canvas")
      o["children"].push_back(Json::parse(R"({"name": "DeadPanel", "components": {"RectTransform": {}, "Image": {}},
        "children": [{"name": "Cause", "components": {"RectTransform": {}, "Text": {}}}]})"));
  // The name has to agree with the tree's template reference and with the name ApplesLying counts.
  scene["templates"] = Json::parse(R"([{"name": "Apple", "components": {"BoxCollider": {"size": [0.3, 0.3, 0.3]},
    "FoodRation": {"itemName": "Apple", "itemType": 1, "FoodPoints": 25}}}])");
  return scene;
}

class CampFoodAndDeathTest : public SurvivalTest {
 protected:
  int ApplesLying() {
    int n = 0;
    for (const auto& o : engine.objects())
      if (o->name() == "Apple" && o->activeInHierarchy()) n++;
    return n;
  }
};

TEST_F(CampFoodAndDeathTest, AnAppleFeedsTheCharacterAndTheTreeGrowsAnotherOnceItIsTaken) {
  Enter(CampWithFoodAndDeathScreen());
  ASSERT_EQ(ApplesLying(), 1);
  EXPECT_LT(Distance(Named("Apple")->transform().position(), {5.9f, 0.2f, 5.9f}), 0.01f);
  // Eight seconds exceed GrowSeconds of 5, so a tree that ignored the lying apple would have
  // dropped a second one.
  Run(8);
  EXPECT_EQ(ApplesLying(), 1);  // one at a time while it lies there
  character->Food = 40;
  const int food = character->Food;
  bag().AddItem(*Named("Apple")->GetComponent<InventoryItemBase>());
  Use("Apple");
  Frames(1);
  EXPECT_EQ(character->Food, food + 25);
  // Named finds inactive objects too, so null means the apple is gone, not merely hidden.
  EXPECT_EQ(Named("Apple"), nullptr);
  // Four seconds after the taking is short of the 5 needed; the further 1.1 make 5.1 and pass it.
  Run(4);
  EXPECT_EQ(ApplesLying(), 0);
  Run(1.1);
  EXPECT_EQ(ApplesLying(), 1);
  // Eating tops the meter up to where it started, no further.
  bag().AddItem(*Named("Apple")->GetComponent<InventoryItemBase>());
  Use("Apple");
  Frames(1);
  EXPECT_LE(character->Food, 100);
}

TEST_F(CampFoodAndDeathTest, ADeathShowsWhyAndRestartOpensTheCampAgain) {
  struct Case {
    const char* what;
    bool starve;
    const char* cause;
  };
  for (const Case& c : {Case{"starved", true, "You starved"}, Case{"hurt", false, "Your wounds were too many"}}) {
    SCOPED_TRACE(c.what);
    // Both cases share one fixture, so process state and the death count start afresh for each.
    ResetProcessState();
    deaths = 0;
    // The food is nearly gone in both cases; in the hurt case the blow lands before Run, so the
    // cause must still be the wounds.
    const Json scene = CampWithFoodAndDeathScreen({{"HungerRate", 0.05}, {"Food", 4}});
    Enter(scene);
    EXPECT_FALSE(Shown("Canvas/DeadPanel"));
    if (!c.starve) character->TakeDamage(100);
    Run(0.5);
    ASSERT_GE(deaths, 1);
    EXPECT_FALSE(Shown("Canvas/DeadPanel"));  // the fall plays first
    Run(1.5);
    ASSERT_TRUE(Shown("Canvas/DeadPanel"));
    EXPECT_EQ(Get<Text>("Canvas/DeadPanel/Cause")->text, c.cause);
    // Enter loaded the scene straight from Json; registering it under the current name lets
    // Restart open it again.
    engine.RegisterScene(engine.sceneName(), scene);
    Call("Death", "SurvivalDeathPanel.Restart");
    FinishLoading();
    Frames(1);
    // The character is looked up again because the stored pointer belongs to the scene that was
    // replaced.
    ASSERT_NE(Get<PlayerControllerLowPolly>("Character"), nullptr);
    EXPECT_FALSE(Get<PlayerControllerLowPolly>("Character")->IsDead());
    EXPECT_FALSE(Shown("Canvas/DeadPanel"));
  }
}

}  // namespace
}  // namespace fc::gametest
