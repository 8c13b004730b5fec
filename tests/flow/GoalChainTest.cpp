// The first run's goals: shown one at a time with the scene's target for it, moved on only by
// the goal under way, kept in the store (a goal done is never asked again, the death screen's
// erase starts them over), and skippable.
#include "game/flow/GoalChain.h"

#include "game/flow/SaveKeys.h"
#include "tests/flow/GameTest.h"
#include "tests/player/PlayerTestSupport.h"

namespace fc::gametest {
namespace {

using playertest::Declared;

constexpr const char* kCity = R"({"name": "GameScene", "objects": [
  {"name": "Goods"}, {"name": "Bay"},
  {"name": "Canvas", "components": {"Canvas": {}}, "children": [
    {"name": "GoalPanel", "active": false, "children": [{"name": "GoalText", "components": {"Text": {}}}]}]},
  {"name": "Goals", "components": {"GoalChain": {"goalPanel": "Canvas/GoalPanel", "goalText": "Canvas/GoalPanel/GoalText",
                                                 "targets": [null, "Goods", "Bay", null]}}}]})";

// At work: the player came in the taxi and drove here.
constexpr const char* kWork = R"({"name": "WorkScene", "objects": [
  {"name": "Goods"}, {"name": "Hotel"},
  {"name": "Canvas", "components": {"Canvas": {}}, "children": [
    {"name": "GoalPanel", "active": false, "children": [{"name": "GoalText", "components": {"Text": {}}}]}]},
  {"name": "Goals", "components": {"GoalChain": {"goalPanel": "Canvas/GoalPanel", "goalText": "Canvas/GoalPanel/GoalText",
                                                 "targets": [null, "Goods", null, "Hotel"],
                                                 "doneOnArrival": ["Get the taxi", "Drive to work"]}}}]})";

class GoalChainTest : public GameTest {
 protected:
  GoalChain& goals() { return *Get<GoalChain>("Goals"); }
  std::string text() { return Get<Text>("Canvas/GoalPanel/GoalText")->text; }
  std::string name() { return Declared<std::string>(goals(), "goalName"); }
  const GameObject* target() { return GoalChain::Find(engine)->target(); }
};

TEST_F(GoalChainTest, EachGoalShowsUntilItIsDoneAndOnlyTheGoalUnderWayMovesOn) {
  Load(kCity);
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/GoalPanel"));
  EXPECT_EQ(name(), "Get the taxi");
  EXPECT_EQ(text().rfind("Goal 1 of 4: Get the taxi\n", 0), 0u) << text();
  EXPECT_EQ(target(), nullptr);  // the taxi is at the dealer
  GoalChain::Reached(engine, GoalChain::DriveToWork);  // not the one under way
  Frames(1);
  EXPECT_EQ(name(), "Get the taxi");

  struct Step {
    GoalChain::Goal done;
    const char* next;
    const char* target;
  };
  for (const Step& s : {Step{GoalChain::GetTheTaxi, "Sell a crate", "Goods"}, Step{GoalChain::SellACrate, "Drive to work", "Bay"},
                        Step{GoalChain::DriveToWork, "Take a fare", nullptr}}) {
    SCOPED_TRACE(s.next);
    GoalChain::Reached(engine, s.done);
    GoalChain::Reached(engine, s.done);  // again: nothing more
    Frames(1);
    EXPECT_EQ(name(), s.next);
    EXPECT_EQ(target(), s.target ? Object(s.target) : nullptr);
    EXPECT_NE(text().find(s.next), std::string::npos);
    EXPECT_TRUE(Logged(std::string("Goal done: ") + GoalChain::kNames[s.done]));
  }
  GoalChain::Reached(engine, GoalChain::TakeAFare);
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/GoalPanel"));
  EXPECT_EQ(name(), "");
  EXPECT_EQ(Read(store(), SaveKeys::GoalStep), 4);

  // Done, never again, in this scene or the next one.
  Load(kCity);
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/GoalPanel"));
  // The death screen's erase: from the first goal again.
  store().DeleteAll();
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/GoalPanel"));
  EXPECT_EQ(name(), "Get the taxi");
}

// A scene's player has done some goals by being there: the chain passes over them as they come
// up, on a fresh store as after the erase, and a chain done or skipped stays hidden.
TEST_F(GoalChainTest, TheChainPassesOverTheGoalsDoneByArrivingInTheScene) {
  Load(kWork);
  Frames(1);
  EXPECT_EQ(name(), "Sell a crate");
  EXPECT_EQ(target(), Object("Goods"));
  EXPECT_EQ(text().rfind("Goal 2 of 4: Sell a crate\n", 0), 0u) << text();
  EXPECT_EQ(Read(store(), SaveKeys::GoalStep), 1);
  GoalChain::Reached(engine, GoalChain::SellACrate);
  Frames(1);
  EXPECT_EQ(name(), "Take a fare");  // at work already
  EXPECT_EQ(target(), Object("Hotel"));
  EXPECT_TRUE(Logged("Goal done: Drive to work"));

  store().DeleteAll();
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/GoalPanel"));
  EXPECT_EQ(name(), "Sell a crate");
  for (int finished : {4, 2}) {  // a chain done, or one whose step is here: nothing asked twice
    SCOPED_TRACE(finished);
    Write(store(), SaveKeys::GoalStep, finished);
    Load(kWork);
    Frames(1);
    EXPECT_EQ(Read(store(), SaveKeys::GoalStep), finished == 4 ? 4 : 3);
    EXPECT_EQ(Shown("Canvas/GoalPanel"), finished != 4);
  }
}

TEST_F(GoalChainTest, SkipEndsTheChain) {
  Write(store(), SaveKeys::GoalStep, 2);
  Load(kCity);
  Frames(1);
  EXPECT_EQ(name(), "Drive to work");
  Call("Goals", "GoalChain.Skip");
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/GoalPanel"));
  EXPECT_EQ(Read(store(), SaveKeys::GoalStep), 4);
  GoalChain::Reached(engine, GoalChain::DriveToWork);
  EXPECT_EQ(Read(store(), SaveKeys::GoalStep), 4);
}

// At the wheel the panel is the goal's one line under the same top edge, without Skip; on foot
// again it is whole.
TEST_F(GoalChainTest, AtTheWheelThePanelIsOneLineWithoutSkip) {
  Load(R"({"name": "GameScene", "objects": [
    {"name": "Canvas", "components": {"Canvas": {}}, "children": [
      {"name": "DriveControls", "active": false},
      {"name": "GoalPanel", "active": false,
       "components": {"RectTransform": {"anchorMin": [0.5, 1, 0], "anchorMax": [0.5, 1, 0], "offset": [0, -165, 0], "size": [400, 88, 0]}},
       "children": [{"name": "GoalText", "components": {"RectTransform": {"offset": [-45, 0, 0], "size": [302, 84, 0]},
                                                        "Text": {"fontSize": 18}}},
                    {"name": "SkipButton"}]}]},
    {"name": "Goals", "components": {"GoalChain": {"goalPanel": "Canvas/GoalPanel", "goalText": "Canvas/GoalPanel/GoalText",
                                                   "oneLineWhile": "Canvas/DriveControls", "oneLineHeight": 40,
                                                   "oneLineFontSize": 26, "skipButton": "Canvas/GoalPanel/SkipButton"}}}]})");
  const RectTransform& panel = *Get<RectTransform>("Canvas/GoalPanel");
  const auto top = [&] { return panel.offset.y + panel.size.y / 2; };
  struct Form {
    bool driving;
    bool hint, skip;
    float height, fontSize;
  };
  for (const Form& f : {Form{false, true, true, 88, 18}, Form{true, false, false, 40, 26}, Form{false, true, true, 88, 18}}) {
    SCOPED_TRACE(f.driving ? "driving" : "on foot");
    Object("Canvas/DriveControls")->SetActive(f.driving);
    Frames(1);
    EXPECT_EQ(text().find('\n') != std::string::npos, f.hint) << text();
    EXPECT_EQ(text().rfind("Goal 1 of 4: Get the taxi", 0), 0u) << text();
    EXPECT_EQ(Shown("Canvas/GoalPanel/SkipButton"), f.skip);
    EXPECT_FLOAT_EQ(panel.size.y, f.height);
    EXPECT_FLOAT_EQ(top(), -121);
    EXPECT_FLOAT_EQ(Get<Text>("Canvas/GoalPanel/GoalText")->fontSize, f.fontSize);
    EXPECT_LE(Get<RectTransform>("Canvas/GoalPanel/GoalText")->size.y, f.height);
  }
}

}  // namespace
}  // namespace fc::gametest
