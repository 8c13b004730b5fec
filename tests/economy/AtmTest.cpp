/*
 * Tests a cash machine that pays the player for watching a rewarded advert. A button opens the
 * offer panel, accepting starts the advert, and the balance in the store changes only when the
 * advert service reports the end. The tests play the service's part through Complete, Skip and
 * SetReady, or let time run, then judge by the store, the panel, the sounds played and the
 * handlers left behind. Each test starts from a balance of 100 and a cash amount of 35.
 */
#include "engine/audio/AudioSource.h"
#include "engine/ui/Widgets.h"
#include "game/economy/AtmManager.h"
#include "game/services/Advertising.h"
#include "tests/flow/GameTest.h"

namespace fc::gametest {
namespace {

// The panel and the notice start inactive, so a test that finds them active knows the machine has
// shown them. The wait and the advert's length are not set here; tests that need them set them on
// the component.
constexpr const char* kAtm = R"({"name": "City", "objects": [
  {"name": "Sounds", "children": [
    {"name": "Error", "components": {"AudioSource": {"clip": "error"}}},
    {"name": "Buy", "components": {"AudioSource": {"clip": "buy"}}},
    {"name": "Click", "components": {"AudioSource": {"clip": "click"}}}]},
  {"name": "Canvas", "components": {"Canvas": {}}, "children": [
    {"name": "WithdrawPanel", "active": false, "children": [
      {"name": "Offer", "components": {"Text": {}}}]},
    {"name": "NotReady", "active": false}]},
  {"name": "Atm", "tag": "Atm", "components": {"AtmManager": {
    "withrawMoneyPanel": "Canvas/WithdrawPanel", "rewardedAdIsNotReadyText": "Canvas/NotReady",
    "errorSound": "Sounds/Error", "buySound": "Sounds/Buy", "clickSound": "Sounds/Click", "cashAmount": 35}}}]})";

class AtmTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The balance is written before the scene loads, so whatever the machine reads at its start
    // already sees it. The frame after loading lets the components start.
    Write(store(), SaveKeys::Money, 100.0f);
    Load(kAtm);
    Frames(1);
  }
  Advertising& ads() { return Advertising::Of(engine); }
  GameObject* panel() { return Object("Canvas/WithdrawPanel"); }
  std::string offer() { return Get<Text>("Canvas/WithdrawPanel/Offer")->text; }
  float money() { return Read(store(), SaveKeys::Money); }
  std::vector<std::string> sounds() {
    std::vector<std::string> out;
    for (const auto& s : AudioSystem::Of(engine).played()) out.push_back(s.clip);
    return out;
  }
  // Opens the offer and accepts it. On return a ready advert is still showing, so a test has to
  // end it before it expects money.
  void Withdraw() {
    Call("Atm", "AtmManager.GetWithrawMoneyPanel");
    Call("Atm", "AtmManager.WithrawPanelAccept");
  }
};

TEST_F(AtmTest, InteractionPanelOffersTheCashAmount) {
  Call("Atm", "AtmManager.GetWithrawMoneyPanel");
  EXPECT_TRUE(panel()->activeSelf());
  EXPECT_EQ(offer(), "Watch ad and earn 35 !");
  EXPECT_TRUE(sounds().empty());
}

TEST_F(AtmTest, PlusButtonAlwaysOffersTwenty) {
  Call("Atm", "AtmManager.UIPlusButton");
  EXPECT_TRUE(panel()->activeSelf());
  EXPECT_EQ(offer(), "Watch ad and earn 20 !");
  EXPECT_EQ(sounds(), (std::vector<std::string>{"click"}));
}

// Neither trailing zeros (2.500000) nor an exponent (2e+07) may appear. The second call also shows
// that an open panel gets its text renewed.
TEST_F(AtmTest, OfferShowsTheAmountInItsShortestForm) {
  Get<AtmManager>("Atm")->cashAmount = 2.5f;
  Call("Atm", "AtmManager.GetWithrawMoneyPanel");
  EXPECT_EQ(offer(), "Watch ad and earn 2.5 !");
  Get<AtmManager>("Atm")->cashAmount = 20000000;
  Call("Atm", "AtmManager.GetWithrawMoneyPanel");
  EXPECT_EQ(offer(), "Watch ad and earn 20000000 !");
}

TEST_F(AtmTest, CompletedAdvertCreditsTheCashAmountOnce) {
  Withdraw();
  EXPECT_FALSE(panel()->activeSelf());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"buy"}));
  EXPECT_EQ(ads().shown(AdKind::Rewarded), 1);
  EXPECT_FLOAT_EQ(money(), 100);  // nothing until the advert ends
  ads().Complete();
  EXPECT_FLOAT_EQ(money(), 135);
  // Both handlers must be gone after either outcome; one left behind would pay again when the next
  // advert ends.
  EXPECT_EQ(ads().completedHandlers(), 0);
  EXPECT_EQ(ads().skippedHandlers(), 0);
}

TEST_F(AtmTest, PlusButtonsAdvertCreditsTheCashAmountToo) {
  Call("Atm", "AtmManager.UIPlusButton");
  Call("Atm", "AtmManager.WithrawPanelAccept");
  ads().Complete();
  // The payment comes from the cash amount whichever button opened the panel: 100 + 35.
  EXPECT_FLOAT_EQ(money(), 135);
}

TEST_F(AtmTest, TwoWithdrawalsCreditOnceEach) {
  Withdraw();
  ads().Complete();
  Withdraw();
  ads().Complete();
  EXPECT_FLOAT_EQ(money(), 170);
}

// With a wait between adverts: a paid advert is followed by a panel that says how long, a refused
// accept (the error sound and the notice, no advert), and, once the wait is over, the offer again.
// A skipped advert starts no wait.
TEST_F(AtmTest, AfterAPaidAdvertTheMachineWaitsBeforeTheNext) {
  Get<AtmManager>("Atm")->waitBetweenAdverts = 40;
  Withdraw();
  ads().Skip();
  Withdraw();
  // Two adverts shown proves that the skip before did not start the wait.
  EXPECT_EQ(ads().shown(AdKind::Rewarded), 2);
  ads().Complete();
  EXPECT_FLOAT_EQ(money(), 135);
  Run(10);
  Call("Atm", "AtmManager.GetWithrawMoneyPanel");
  // 40 seconds of wait less the 10 that have run.
  EXPECT_EQ(offer(), "Next advert in 30 s");
  const size_t before = sounds().size();
  Call("Atm", "AtmManager.WithrawPanelAccept");
  EXPECT_EQ(sounds().back(), "error");
  EXPECT_EQ(sounds().size(), before + 1);
  EXPECT_TRUE(Object("Canvas/NotReady")->activeSelf());
  EXPECT_TRUE(panel()->activeSelf());
  EXPECT_EQ(ads().shown(AdKind::Rewarded), 2);
  // Brings the time since payment to 40.1 seconds, just past the wait.
  Run(30.1);
  Withdraw();
  EXPECT_EQ(offer(), "Watch ad and earn 35 !");
  EXPECT_EQ(ads().shown(AdKind::Rewarded), 3);
  ads().Complete();
  EXPECT_FLOAT_EQ(money(), 170);
}

// The advert plays as long as the scene's machine says, in real time, counting down, and pays at
// its end: a player who waits is paid without touching anything.
TEST_F(AtmTest, TheAdvertPlaysTheMachinesLengthAndPaysAtItsEnd) {
  Get<AtmManager>("Atm")->advertSeconds = 17;
  Withdraw();
  ASSERT_TRUE(ads().rewardedShowing());
  EXPECT_FLOAT_EQ(ads().rewardedLeft(), 17);
  Run(10);
  // Time moves in whole frames, so the remainder is only near 7.
  EXPECT_NEAR(ads().rewardedLeft(), 7, 0.05);
  Run(6.9);
  EXPECT_TRUE(ads().rewardedShowing());
  EXPECT_FLOAT_EQ(money(), 100);
  // 10 + 6.9 + 0.2 = 17.1 seconds, just past the end, with no call to Complete.
  Run(0.2);
  EXPECT_FALSE(ads().rewardedShowing());
  EXPECT_FLOAT_EQ(money(), 135);
}

TEST_F(AtmTest, SkippedAdvertCreditsNothing) {
  Withdraw();
  ads().Skip();
  EXPECT_FLOAT_EQ(money(), 100);
  EXPECT_TRUE(Logged("Rewarded Ad Skipped"));
  EXPECT_EQ(ads().completedHandlers(), 0);
  // A later advert shown by someone else pays nothing here.
  ads().ShowRewarded();
  ads().Complete();
  EXPECT_FLOAT_EQ(money(), 100);
}

TEST_F(AtmTest, NoAdvertReadyKeepsThePanelOpenAndShowsTheNoticeForASecond) {
  // The refusal comes at accepting: the panel still opens, but no advert is counted as shown.
  ads().SetReady(AdKind::Rewarded, false);
  Withdraw();
  EXPECT_TRUE(panel()->activeSelf());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"error"}));
  EXPECT_TRUE(Logged("Rewarded Ad Is Not Ready"));
  GameObject* notice = Object("Canvas/NotReady");
  EXPECT_TRUE(notice->activeSelf());
  // The checks at 0.9 and 1.1 seconds close in on the one second the notice stays.
  Run(0.9);
  EXPECT_TRUE(notice->activeSelf());
  Run(0.2);
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_EQ(ads().shown(AdKind::Rewarded), 0);
  EXPECT_FLOAT_EQ(money(), 100);
}

TEST_F(AtmTest, DeclineHidesThePanel) {
  Call("Atm", "AtmManager.GetWithrawMoneyPanel");
  Call("Atm", "AtmManager.WitrawPanelDecline");
  EXPECT_FALSE(panel()->activeSelf());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"click"}));
}

TEST_F(AtmTest, AdvertEndingAfterTheSceneHasGoneCreditsNothing) {
  Withdraw();
  // The machine goes with its scene while the advert is still running, so its end must find no one
  // to pay.
  Load(R"({"name": "Other", "objects": []})");
  ads().Complete();
  EXPECT_FLOAT_EQ(money(), 100);
}

}  // namespace
}  // namespace fc::gametest
