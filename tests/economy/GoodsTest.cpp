// Goods: picking up a sellable item (as the interaction button does), carrying it
// across scene loads and launches, selling it to the buyer, and the item back at its place.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "game/economy/CarMechanicDisabler.h"
#include "game/economy/SalableData.h"
#include "game/services/Advertising.h"
#include "tests/flow/GameTest.h"
#include "tests/store/StoreTestSupport.h"

namespace fc::gametest {
namespace {

// Two crates; each one's body is its first child, its clickable child is tagged "SalableItem".
constexpr const char* kYard = R"({"name": "WorkScene", "objects": [
  {"name": "CrateA", "components": {"SalableData": {"sellPrice": 40}}, "children": [
    {"name": "Body"}, {"name": "Click", "tag": "SalableItem"}]},
  {"name": "CrateB", "components": {"SalableData": {"sellPrice": 15.5}}, "children": [
    {"name": "Body"}, {"name": "Click", "tag": "SalableItem"}]},
  {"name": "Player", "children": [{"name": "Crate", "active": false}]},
  {"name": "SellPanel", "active": false},
  {"name": "Mechanic", "tag": "CarMechanicObjective", "active": false, "components": {
    "CarMechanicDisabler": {"buySound": "Mechanic"}, "AudioSource": {"clip": "cash"}}},
  {"name": "Goods", "components": {"SalableManager": {
    "crateOnPlayer": "Player/Crate", "sellPanel": "SellPanel", "carMechanicObjective": "Mechanic"}}}]})";

// What the interaction button does on the clickable child of a crate.
void PickUp(Engine& e, const std::string& crate) {
  auto* data = e.FindByPath(crate)->GetComponent<SalableData>();
  // The pick-up shows in the store and the scene after a frame, so the tests run one before they
  // check for it.
  data->isPicked = true;
  data->SetItemNameToStash();
  // Opened by hand here, which gives SellPanelAccept a visible panel to close.
  e.FindByPath("SellPanel")->SetActive(true);
}

// Starts with a balance of 10 and both crates at their place, with one frame already run. The sums
// in the tests build on that 10: selling CrateA gives 50 and CrateB 25.5.
class GoodsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Write(store(), SaveKeys::Money, 10.0f);
    Load(kYard);
    Frames(1);
  }
};

TEST_F(GoodsTest, AtItsPlaceTheItemShowsAndNothingIsCarried) {
  EXPECT_TRUE(Shown("CrateA/Body"));
  EXPECT_FALSE(Shown("Player/Crate"));
  EXPECT_FALSE(Shown("Mechanic"));
  EXPECT_EQ(Read(store(), SaveKeys::HowManySalablePicked), 0);
}

TEST_F(GoodsTest, PickingUpHidesTheItemAndShowsTheCrateAndTheBuyer) {
  PickUp(engine, "CrateA");
  Frames(1);
  // The key is built from the name of the crate's object, so that name links the stored state to
  // the scene and has to stay the same between loads.
  EXPECT_EQ(Read(store(), SaveKeys::SellableItem("CrateA")), 1);
  EXPECT_EQ(Read(store(), SaveKeys::CurrentItemName), "CrateA");
  EXPECT_EQ(Read(store(), SaveKeys::HowManySalablePicked), 1);
  EXPECT_FALSE(Shown("CrateA/Body"));
  // Being picked is kept per crate: carrying one must not hide the other.
  EXPECT_TRUE(Shown("CrateB/Body"));
  EXPECT_TRUE(Shown("Player/Crate"));
  EXPECT_TRUE(Shown("Mechanic"));
  Call("Goods", "SalableManager.SellPanelAccept");
  EXPECT_FALSE(Shown("SellPanel"));
}

TEST_F(GoodsTest, SellingPaysPutsTheItemBackAndOffersAnInterstitial) {
  PickUp(engine, "CrateA");
  Frames(1);
  // No frame runs before the checks that follow, so the flags, the money and the store entries
  // must be settled by the call itself. What is visible is checked only after the next frame.
  Call("Mechanic", "CarMechanicDisabler.SellCurrentItem");
  auto* data = Get<SalableData>("CrateA");
  EXPECT_FALSE(data->isPicked);
  EXPECT_TRUE(data->isSelled);
  // The starting 10 plus the price of 40.
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 50.0f);
  EXPECT_EQ(Read(store(), SaveKeys::SellableItem("CrateA")), 0);
  EXPECT_EQ(Read(store(), SaveKeys::HowManySalablePicked), 0);
  EXPECT_EQ(Advertising::Of(engine).shown(AdKind::Interstitial), 1);
  Frames(1);
  EXPECT_TRUE(Shown("CrateA/Body"));
  EXPECT_FALSE(Shown("Player/Crate"));
  EXPECT_FALSE(Shown("Mechanic"));

  // ... and it can be picked up and sold again.
  PickUp(engine, "CrateA");
  // The crate was marked isSelled by the first sale; that must not keep it from being picked up
  // again. The second sale adds another 40 to the 50.
  Frames(1);
  EXPECT_FALSE(Shown("CrateA/Body"));
  Call("Mechanic", "CarMechanicDisabler.SellCurrentItem");
  Frames(1);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 90.0f);
  EXPECT_TRUE(Shown("CrateA/Body"));
}

// The payment does not depend on the advertisement: 10 plus 15.5 is credited although nothing can
// be shown.
TEST_F(GoodsTest, NoInterstitialReadyWritesALogLine) {
  Advertising::Of(engine).SetReady(AdKind::Interstitial, false);
  PickUp(engine, "CrateB");
  Frames(1);
  Call("Mechanic", "CarMechanicDisabler.SellCurrentItem");
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 25.5f);
  EXPECT_TRUE(Logged("Inter is Not Ready"));
  EXPECT_EQ(Advertising::Of(engine).shown(AdKind::Interstitial), 0);
}

TEST_F(GoodsTest, SaleOfAnItemNotInTheSceneStopsAfterClearingTheCarry) {
  // Builds a carry by hand whose name matches no object in the scene, so the sale finds no item to
  // take a price from.
  Write(store(), SaveKeys::HowManySalablePicked, 1);
  Write(store(), SaveKeys::CurrentItemName, std::string("CrateZ"));
  // The frame makes the buyer appear from the stored count alone, with no crate picked in this
  // scene.
  Frames(1);
  ASSERT_TRUE(Shown("Mechanic"));
  Call("Mechanic", "CarMechanicDisabler.SellCurrentItem");
  // The carry is cleared even though the item is not found, so the player is not left with a crate
  // that cannot be sold. The money stays at 10, and neither the advertisement nor its log line is
  // reached.
  EXPECT_EQ(Read(store(), SaveKeys::HowManySalablePicked), 0);
  EXPECT_FLOAT_EQ(Read(store(), SaveKeys::Money), 10.0f);
  EXPECT_EQ(Advertising::Of(engine).shown(AdKind::Interstitial), 0);
  EXPECT_FALSE(Logged("Inter is Not Ready"));
  EXPECT_EQ(AudioSystem::Of(engine).played().size(), 1u);  // the buy sound only
}

TEST_F(GoodsTest, CarriedItemStaysPickedAcrossASceneLoad) {
  // The set-up loads the scene from its text; loading it again by name needs it registered first.
  Register("WorkScene", kYard);
  PickUp(engine, "CrateB");
  Frames(1);
  engine.LoadScene("WorkScene");
  Frames(2);
  EXPECT_FALSE(Get<SalableData>("CrateB")->isPicked);  // starts false on every load
  // The flag on the component is false again after the load, so the body can be hidden only
  // because of what the store holds.
  EXPECT_FALSE(Shown("CrateB/Body"));
  EXPECT_TRUE(Shown("CrateA/Body"));
  EXPECT_TRUE(Shown("Player/Crate"));
}

// Relaunch: the store is closed with its engine and reopened from its file by a new one.
TEST(GoodsRelaunchTest, CarriedItemIsStillCarriedAndSellsAfterARelaunch) {
  // Run before, between and after the two engines, so that state kept in the process cannot carry
  // the item over and the file has to.
  ResetProcessState();
  // Declared before both engines and outside the inner block, so it outlives them and the file is
  // still there for the second.
  storetest::TempDir dir;
  const std::string file = dir.file("settings.db");
  {
    Engine first;
    ASSERT_TRUE(first.module<SettingsStore>().Open(file));
    Write(first.module<SettingsStore>(), SaveKeys::Money, 5.0f);
    first.LoadSceneNow(Json::parse(kYard), "yard.json");
    first.Frame(1.0 / 60);
    PickUp(first, "CrateA");
    first.Frame(1.0 / 60);
    ASSERT_FALSE(Shown(first, "CrateA/Body"));
  }
  ResetProcessState();
  Engine second;
  SettingsStore& store = second.module<SettingsStore>();
  ASSERT_TRUE(store.Open(file));
  // Read before the second engine loads a scene, so the 1 can only come from the file.
  EXPECT_EQ(Read(store, SaveKeys::HowManySalablePicked), 1);
  second.LoadSceneNow(Json::parse(kYard), "yard.json");
  second.Frame(1.0 / 60);
  EXPECT_FALSE(Shown(second, "CrateA/Body"));
  EXPECT_TRUE(Shown(second, "Player/Crate"));
  EXPECT_TRUE(Shown(second, "Mechanic"));
  std::string error;
  // This test has no fixture and two engines, so it calls the operation on the second one directly
  // and prints the reported error if that fails.
  ASSERT_TRUE(second.CallOperation(*second.FindByPath("Mechanic"), "CarMechanicDisabler.SellCurrentItem", Json(), &error))
      << error;
  second.Frame(1.0 / 60);
  // The 5 saved by the first engine plus the price of 40.
  EXPECT_FLOAT_EQ(Read(store, SaveKeys::Money), 45.0f);
  EXPECT_TRUE(Shown(second, "CrateA/Body"));
  EXPECT_FALSE(Shown(second, "Player/Crate"));
  ResetProcessState();
}

}  // namespace
}  // namespace fc::gametest
