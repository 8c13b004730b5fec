/*
 * Loads small scenes with the hunger and sanity meters, lets game time run and compares the values
 * in the save store with the labels, bars and face drawn from them. The store is what test and
 * meters share: a value written before loading is the starting value, one written later stands for
 * a change made elsewhere in the game and needs a frame to be noticed. Draining comes in ticks
 * three seconds apart, so runs end a little before or after a tick. The later tests drive a
 * HealthBar directly through SetValue, without the store, and finally check the low meter warning.
 */
#include <algorithm>

#include "engine/ui/Widgets.h"
#include "game/meters/HealthBar.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// The half-full bar, the "-" label and the "none" sprite are values no test expects, so a match
// shows that the meters drew it. No decreaseRate is given, which leaves the default loss of 0.2 a
// tick.
constexpr const char* kMeters = R"({"name": "House", "objects": [
  {"name": "Bars_Panel", "components": {"Canvas": {}}, "children": [
    {"name": "FoodBar", "components": {"Image": {"fillAmount": 0.5}}},
    {"name": "FoodText", "components": {"Text": {"text": "-"}}},
    {"name": "SanityBar", "components": {"Image": {}}},
    {"name": "SanityText", "components": {"Text": {}}},
    {"name": "Face", "components": {"Image": {"sprite": "none"}}}]},
  {"name": "Meters", "components": {
    "Hunger": {"foodText": "Bars_Panel/FoodText", "foodBar": "Bars_Panel/FoodBar"},
    "Sanity": {"sanityText": "Bars_Panel/SanityText", "sanityBar": "Bars_Panel/SanityBar",
               "sanityImage": "Bars_Panel/Face", "veryHappy": "face_very_happy", "happy": "face_happy",
               "normal": "face_normal", "sad": "face_sad", "dead": "face_dead"}}}]})";

// The readers look up their widget by path on every call and keep no pointer, so they stay valid
// when a test loads the scene again.
class MetersTest : public GameTest {
 protected:
  float hunger() { return Read(store(), SaveKeys::Hunger); }
  float sanity() { return Read(store(), SaveKeys::Sanity); }
  std::string foodLabel() { return Get<Text>("Bars_Panel/FoodText")->text; }
  std::string sanityLabel() { return Get<Text>("Bars_Panel/SanityText")->text; }
  float foodFill() { return Get<Image>("Bars_Panel/FoodBar")->fillAmount; }
  std::string face() { return Get<Image>("Bars_Panel/Face")->sprite; }
  // Loads the meters and runs their first frame.
  void Open() {
    Load(kMeters);
    Frames(1);
  }
};

TEST_F(MetersTest, FirstLaunchCreatesFullMeters) {
  Open();
  EXPECT_FLOAT_EQ(hunger(), 100);
  EXPECT_FLOAT_EQ(sanity(), 100);
  EXPECT_EQ(foodLabel(), "100 %");
  EXPECT_EQ(sanityLabel(), "100 %");
  EXPECT_FLOAT_EQ(foodFill(), 1);
  EXPECT_EQ(face(), "face_very_happy");
}

TEST_F(MetersTest, ExistingValuesAreKept) {
  // Both writes must come before Open, or the meters would start at 100. The stored 0 counts as a
  // value, not as a missing one.
  Write(store(), SaveKeys::Hunger, 42.0f);
  Write(store(), SaveKeys::Sanity, 0.0f);
  Open();
  EXPECT_FLOAT_EQ(hunger(), 42);
  EXPECT_EQ(foodLabel(), "42 %");
  EXPECT_FLOAT_EQ(foodFill(), 0.42f);
  EXPECT_EQ(face(), "face_dead");  // chosen once at start, the dead band included
}

TEST_F(MetersTest, DrainTicksEveryThreeSeconds) {
  Open();
  Run(2.9);
  EXPECT_FLOAT_EQ(hunger(), 100);
  EXPECT_FLOAT_EQ(sanity(), 100);
  Run(0.2);
  EXPECT_FLOAT_EQ(hunger(), 99.8f);
  EXPECT_FLOAT_EQ(sanity(), 99.8f);
  // 5.9 s after opening, still short of the second tick at 6 s.
  Run(2.8);
  EXPECT_FLOAT_EQ(hunger(), 99.8f);
  Run(0.2);
  EXPECT_FLOAT_EQ(hunger(), 99.6f);
  EXPECT_FLOAT_EQ(sanity(), 99.6f);
}

TEST_F(MetersTest, EachMeterDrainsAtItsOwnRate) {
  Load(R"({"name": "S", "objects": [{"name": "Meters", "components": {
    "Hunger": {"decreaseRate": 0.5}, "Sanity": {"decreaseRate": 2}}}]})");
  Frames(1);
  // Two ticks pass, and the rate is a loss per tick, not per second: 100 - 2 * 0.5 = 99 and 100 -
  // 2 * 2 = 96.
  Run(6.1);
  EXPECT_FLOAT_EQ(hunger(), 99);
  EXPECT_FLOAT_EQ(sanity(), 96);
}

TEST_F(MetersTest, ValueAboveOneHundredIsWrittenBackWithinOneFrame) {
  Open();
  Write(store(), SaveKeys::Hunger, 130.0f);  // eating adds without a cap
  Write(store(), SaveKeys::Sanity, 115.0f);
  // No tick is due this soon, so the drop to 100 comes from the limit checked each frame, not from
  // draining.
  Frames(1);
  EXPECT_FLOAT_EQ(hunger(), 100);
  EXPECT_FLOAT_EQ(sanity(), 100);
  EXPECT_EQ(foodLabel(), "100 %");
}

// A value above 0 loses the full 0.2 even if less is left: 0.1 - 0.2 = -0.1. The store keeps the
// negative number, while the label and the fill stop at 0.
TEST_F(MetersTest, HungerOfAPointOneDrainsBelowZeroOnceAndShowsZero) {
  Write(store(), SaveKeys::Hunger, 0.1f);
  Open();
  Run(3.1);
  EXPECT_NEAR(hunger(), -0.1f, 1e-6);
  EXPECT_EQ(foodLabel(), "0 %");
  EXPECT_FLOAT_EQ(foodFill(), 0);
  Run(6);
  EXPECT_NEAR(hunger(), -0.1f, 1e-6);  // no further drain at or below 0
}

// Each band leaves out its lower edge: 90 is already happy, 70 normal, 40 sad and 0 dead. The
// pairs of values sit on either side of those edges.
TEST_F(MetersTest, FacesFollowTheBands) {
  struct Case {
    float value;
    const char* face;
  } cases[] = {{100, "face_very_happy"}, {90.1f, "face_very_happy"}, {90, "face_happy"}, {70.1f, "face_happy"},
               {70, "face_normal"},      {40.1f, "face_normal"},      {40, "face_sad"},   {0.1f, "face_sad"},
               {0, "face_dead"},         {-3, "face_dead"}};
  for (const Case& c : cases) {
    Write(store(), SaveKeys::Sanity, c.value);
    // The scene is loaded anew for each value because the face is chosen at the start or on a
    // tick, not when the store changes.
    Open();
    EXPECT_EQ(face(), c.face) << c.value;
  }
}

TEST_F(MetersTest, TickChoosesTheFaceOfTheNewValue) {
  Write(store(), SaveKeys::Sanity, 90.1f);
  Open();
  EXPECT_EQ(face(), "face_very_happy");
  // A face chosen from the value before the drain would still be very happy here.
  Run(3.1);  // 89.9
  EXPECT_EQ(face(), "face_happy");
}

TEST_F(MetersTest, SanityFallingBelowZeroShowsTheDeadFaceOnTheFollowingTick) {
  Write(store(), SaveKeys::Sanity, 0.1f);
  Open();
  EXPECT_EQ(face(), "face_sad");
  Run(3.1);
  EXPECT_NEAR(sanity(), -0.1f, 1e-6);
  EXPECT_EQ(face(), "face_sad");  // a value at or below 0 matches no band on this tick
  EXPECT_EQ(sanityLabel(), "0 %");
  // This tick finds the value already below 0, so it drains nothing and sets the dead face
  // instead.
  Run(3);
  EXPECT_EQ(face(), "face_dead");
  EXPECT_NEAR(sanity(), -0.1f, 1e-6);  // no write
}

TEST_F(MetersTest, ValueAboveOneHundredMatchesNoBand) {
  Write(store(), SaveKeys::Sanity, 50.0f);
  Open();
  EXPECT_EQ(face(), "face_normal");
  Write(store(), SaveKeys::Sanity, 150.0f);
  Frames(1);  // the clamp
  EXPECT_EQ(face(), "face_normal");
  Run(3);  // the next tick: 99.8
  EXPECT_EQ(face(), "face_very_happy");
}

// With no widget paths set, the limit and the drain must still work.
TEST_F(MetersTest, MissingWidgetsLeaveTheStoreWorkRunning) {
  Write(store(), SaveKeys::Hunger, 120.0f);
  Load(R"({"name": "S", "objects": [{"name": "Meters", "components": {"Hunger": {}, "Sanity": {}}}]})");
  Frames(1);
  EXPECT_FLOAT_EQ(hunger(), 100);
  Run(3.1);
  EXPECT_FLOAT_EQ(hunger(), 99.8f);
  EXPECT_FLOAT_EQ(sanity(), 99.8f);
}

// ---- the bar widget

constexpr const char* kBar = R"({"name": "S", "objects": [
  {"name": "Bar", "components": {"Image": {"fillAmount": 0.6}, "Text": {"text": "60 %"},
    "HealthBar": {"ImgHealthBar": "Bar", "TxtHealth": "Bar", "Min": 0, "Max": 200}}}]})";

TEST_F(MetersTest, BarShowsTheFractionOfItsRange) {
  Load(kBar);
  auto* bar = Get<HealthBar>("Bar");
  // 150 / 200 = 0.75, given to both the label and the fill.
  bar->SetValue(150);
  EXPECT_EQ(bar->CurrentValue(), 150);
  EXPECT_FLOAT_EQ(bar->CurrentPercent(), 0.75f);
  EXPECT_EQ(Get<Text>("Bar")->text, "75 %");
  EXPECT_FLOAT_EQ(Get<Image>("Bar")->fillAmount, 0.75f);
}

TEST_F(MetersTest, BarLabelIsNotLimitedButItsFillIs) {
  Load(kBar);
  auto* bar = Get<HealthBar>("Bar");
  bar->SetValue(300);
  EXPECT_EQ(Get<Text>("Bar")->text, "150 %");
  EXPECT_FLOAT_EQ(Get<Image>("Bar")->fillAmount, 1);
  bar->SetValue(1);  // 0.5 %: an exact half rounds to the even 0
  EXPECT_EQ(Get<Text>("Bar")->text, "0 %");
  bar->SetValue(3);  // 1.5 % rounds to 2
  EXPECT_EQ(Get<Text>("Bar")->text, "2 %");
}

TEST_F(MetersTest, FreshBarIgnoresARepeatedValue) {
  Load(kBar);
  auto* bar = Get<HealthBar>("Bar");
  // The scene's own 60 % stays on show although the bar's value is 0, until a different value is
  // set.
  bar->SetValue(0);  // equals the current value 0: no redraw
  EXPECT_EQ(Get<Text>("Bar")->text, "60 %");
  EXPECT_FLOAT_EQ(Get<Image>("Bar")->fillAmount, 0.6f);
  bar->SetValue(100);
  bar->SetValue(100);
  EXPECT_EQ(Get<Text>("Bar")->text, "50 %");
}

// Max - Min is 0 here, so there is nothing to divide by: the value becomes 0, not 40 or 5. Unlike
// a repeated 0 on a normal bar, this call does redraw.
TEST_F(MetersTest, BarWithAnEmptyRangeShowsZero) {
  Load(R"({"name": "S", "objects": [
    {"name": "Bar", "components": {"Image": {"fillAmount": 0.6}, "Text": {"text": "60 %"},
      "HealthBar": {"ImgHealthBar": "Bar", "TxtHealth": "Bar", "Min": 5, "Max": 5}}}]})");
  auto* bar = Get<HealthBar>("Bar");
  bar->SetValue(40);
  EXPECT_EQ(bar->CurrentValue(), 0);
  EXPECT_FLOAT_EQ(bar->CurrentPercent(), 0);
  EXPECT_EQ(Get<Text>("Bar")->text, "0 %");
  EXPECT_FLOAT_EQ(Get<Image>("Bar")->fillAmount, 0);
}

// The label is 75 / (150 - 50) = 75 %; measured from Min it would be 25 %.
TEST_F(MetersTest, BarDividesTheValueNotItsDistanceFromMin) {
  Load(R"({"name": "S", "objects": [
    {"name": "Bar", "components": {"Text": {}, "HealthBar": {"TxtHealth": "Bar", "Min": 50, "Max": 150}}}]})");
  Get<HealthBar>("Bar")->SetValue(75);
  EXPECT_EQ(Get<Text>("Bar")->text, "75 %");
}

TEST_F(MetersTest, BarOverTheWholeIntRangeDoesNotOverflow) {
  Load(R"({"name": "S", "objects": [
    {"name": "Bar", "components": {"Text": {}, "HealthBar": {"TxtHealth": "Bar", "Min": -2147483648, "Max": 2147483647}}}]})");
  auto* bar = Get<HealthBar>("Bar");
  bar->SetValue(2147483647);  // Max - Min wrapped to -1 in an int
  EXPECT_FLOAT_EQ(bar->CurrentPercent(), 0.5f);
  EXPECT_EQ(Get<Text>("Bar")->text, "50 %");
}

// Below 20 a meter warns: its bar flashes towards red and the warning beeps once as it falls
// below; above again (or at 0, the death screen's business) the bar has its own colour back.
TEST_F(MetersTest, AMeterBelowTwentyFlashesItsBarAndBeepsOnceAsItFalls) {
  Json scene = Json::parse(kMeters);
  for (Json& bar : scene["objects"][0]["children"])
    if (bar["name"] == "FoodBar" || bar["name"] == "SanityBar") {
      // Pure blue has no red in it, so any red read later comes from the flash.
      bar["components"]["Image"]["color"] = {0, 0, 1, 1};
      bar["components"]["LowMeterWarning"] = {{"meter", bar["name"] == "FoodBar" ? "Hunger" : "Sanity"}};
      bar["components"]["AudioSource"] = {{"clip", "warning"}};
    }
  // Exactly 20 is not yet low, and the one second run below is too short for a tick to take it to
  // 19.8.
  Write(store(), SaveKeys::Hunger, 20.0f);
  Write(store(), SaveKeys::Sanity, 60.0f);
  engine.LoadSceneNow(scene, "meters.json");
  Frames(1);
  auto color = [&](const char* bar) { return Get<Image>(std::string("Bars_Panel/") + bar)->color; };
  Run(1);
  EXPECT_EQ(Played("warning"), 0);
  EXPECT_EQ(color("FoodBar"), (Color{0, 0, 1, 1}));
  Write(store(), SaveKeys::Hunger, 19.5f);
  Frames(1);
  EXPECT_EQ(Played("warning"), 1);
  // The colour swings during a flash, so a single frame could catch it near blue; the highest red
  // of 30 frames is what counts.
  float reddest = 0;
  for (int i = 0; i < 30; i++) {
    Frames(1);
    reddest = std::max(reddest, color("FoodBar").r);
  }
  EXPECT_GT(reddest, 0.9f);
  EXPECT_EQ(color("SanityBar"), (Color{0, 0, 1, 1}));  // the other meter is fine
  // From 19.5 to 10 the meter was low all along, so this is no new fall.
  Write(store(), SaveKeys::Hunger, 10.0f);
  Run(1);
  EXPECT_EQ(Played("warning"), 1);  // once per fall
  Write(store(), SaveKeys::Hunger, 0.0f);
  Frames(1);
  EXPECT_EQ(color("FoodBar"), (Color{0, 0, 1, 1}));
  // Hunger recovers and sanity falls in the same frame. The count goes up by one, for sanity:
  // rising from 0 to 50 makes no beep, and hunger's earlier warning does not use up sanity's.
  Write(store(), SaveKeys::Hunger, 50.0f);
  Write(store(), SaveKeys::Sanity, 5.0f);
  Frames(1);
  EXPECT_EQ(color("FoodBar"), (Color{0, 0, 1, 1}));
  EXPECT_EQ(Played("warning"), 2);
}

}  // namespace
}  // namespace fc::gametest
