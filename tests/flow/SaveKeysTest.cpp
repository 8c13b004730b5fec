/*
 * Pins down the text and value type of the keys that game values are saved under, then uses those
 * keys against a real settings store. The first tests look at the keys alone, as compile-time
 * types and as strings. The later ones each build their own Engine and open its SettingsStore
 * before reading or writing, so no values are shared between tests through an engine. The last one
 * reaches the store from inside a component while frames run.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "game/flow/SaveKeys.h"

namespace fc {
namespace {

// The names are spelled out as literals because a value is found again by its text: a renamed key
// would no longer find what was saved under the old one. A changed value type stops the build at
// the static_assert instead of failing at run time.
TEST(SaveKeys, FixedKeysAreTheGamesNames) {
  EXPECT_EQ(SaveKeys::Money.name, "Money");
  EXPECT_EQ(SaveKeys::Hunger.name, "Hunger");
  EXPECT_EQ(SaveKeys::Sanity.name, "Sanity");
  EXPECT_EQ(SaveKeys::MusicVolume.name, "MusicVolume");
  EXPECT_EQ(SaveKeys::Graphics.name, "Graphics");
  EXPECT_EQ(SaveKeys::CarToWork.name, "CarToWork");
  EXPECT_EQ(SaveKeys::ChosenCar.name, "ChosenCar");
  EXPECT_EQ(SaveKeys::HowManySalablePicked.name, "HowManySalablePicked");
  EXPECT_EQ(SaveKeys::CurrentItemName.name, "CurrentItemName");
  static_assert(std::is_same_v<decltype(SaveKeys::Money)::Kind, float>);
  static_assert(std::is_same_v<decltype(SaveKeys::Hunger)::Kind, float>);
  static_assert(std::is_same_v<decltype(SaveKeys::Sanity)::Kind, float>);
  static_assert(std::is_same_v<decltype(SaveKeys::MusicVolume)::Kind, float>);
  static_assert(std::is_same_v<decltype(SaveKeys::Graphics)::Kind, int32_t>);
  static_assert(std::is_same_v<decltype(SaveKeys::CarToWork)::Kind, int32_t>);
  static_assert(std::is_same_v<decltype(SaveKeys::ChosenCar)::Kind, int32_t>);
  static_assert(std::is_same_v<decltype(SaveKeys::HowManySalablePicked)::Kind, int32_t>);
  static_assert(std::is_same_v<decltype(SaveKeys::CurrentItemName)::Kind, std::string>);
}

TEST(SaveKeys, FamiliesAreDecimalTextWithoutLeadingZerosOrSign) {
  EXPECT_EQ(SaveKeys::CarOwned(0).name, "Car0");
  EXPECT_EQ(SaveKeys::CarOwned(2).name, "Car2");
  EXPECT_EQ(SaveKeys::CarOwned(12).name, "Car12");
  EXPECT_EQ(SaveKeys::SnackCount(1).name, "1");
  EXPECT_EQ(SaveKeys::SnackCount(7).name, "7");
  EXPECT_EQ(SaveKeys::SnackSaved(1).name, "HowMany1");
  EXPECT_EQ(SaveKeys::SnackSaved(7).name, "HowMany7");
  EXPECT_EQ(SaveKeys::SellableItem("Crate (3)").name, "Crate (3)");
  EXPECT_EQ(SaveKeys::Decimal(0), "0");
  EXPECT_EQ(SaveKeys::Decimal(3), "3");
  EXPECT_EQ(SaveKeys::Decimal(10), "10");
}

// A snack count's key is the bare number, so only the "Car" prefix keeps car 2 ("Car2") apart from
// snack type 2 ("2").
TEST(SaveKeys, CarOwnershipAndSnackCountsNeverShareAKey) {
  std::set<std::string> cars, snacks;
  for (int i = 0; i < 50; i++) cars.insert(SaveKeys::CarOwned(i).name);
  for (int t = 1; t <= 7; t++) {
    snacks.insert(SaveKeys::SnackCount(t).name);
    snacks.insert(SaveKeys::SnackSaved(t).name);
  }
  for (const auto& k : snacks) EXPECT_EQ(cars.count(k), 0u) << k;

  // Buying car 2 is not a snack of type 2 at home, and eating that snack does not sell the car.
  Engine engine;
  SettingsStore& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(""));
  Write(store, SaveKeys::CarOwned(2), 1);
  EXPECT_FALSE(store.HasKey(SaveKeys::SnackCount(2)));
  // A key that was never written reads as 0, so callers can add to a count without creating it
  // first.
  EXPECT_EQ(Read(store, SaveKeys::SnackCount(2)), 0);
  Write(store, SaveKeys::SnackCount(2), 1);
  Write(store, SaveKeys::SnackCount(2), Read(store, SaveKeys::SnackCount(2)) - 1);
  EXPECT_EQ(Read(store, SaveKeys::CarOwned(2)), 1);
}

// Typed helpers and the store's own calls must meet at the same entry: 50 less 12.5 is read back
// by plain text as 37.5, which a float holds exactly, so EXPECT_EQ is enough.
TEST(SaveKeys, KeysGoStraightIntoTheStoresOwnCalls) {
  Engine engine;
  SettingsStore& store = engine.module<SettingsStore>();
  ASSERT_TRUE(store.Open(""));
  store.SetFloat(SaveKeys::Money, 50);
  EXPECT_TRUE(store.HasKey(SaveKeys::Money));
  EXPECT_EQ(Read(store, SaveKeys::Money), 50.0f);
  Write(store, SaveKeys::Money, Read(store, SaveKeys::Money) - 12.5f);
  EXPECT_EQ(store.GetFloat("Money"), 37.5f);
  Write(store, SaveKeys::CurrentItemName, "Crate");
  EXPECT_EQ(Read(store, SaveKeys::CurrentItemName), "Crate");
  const std::string& asText = SaveKeys::Hunger;  // for helpers that take a key as text
  EXPECT_EQ(asText, "Hunger");
}

class StoreReader : public Component {
  FC_COMPONENT(StoreReader, Component)
 public:
  void Update() override { Write(Store(*this), SaveKeys::Graphics, Read(Store(*this), SaveKeys::Graphics) + 1); }
};
void StoreReader::Bind(ClassBuilder<StoreReader>&) {}

// Graphics starts absent and reads as 0, so two frames with one Update each leave 2.
TEST(SaveKeys, ABehaviourReachesTheStoreOfItsEngine) {
  Engine engine;
  ASSERT_TRUE(engine.module<SettingsStore>().Open(""));
  engine.CreateObject("Reader")->AddComponent<StoreReader>();
  engine.Frame(1.0 / 60);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.module<SettingsStore>().GetInt("Graphics"), 2);
}

}  // namespace
}  // namespace fc
