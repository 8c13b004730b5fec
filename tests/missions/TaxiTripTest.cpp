// The taxi job end to end, headless, on a straight street: the car drives to the pickup spot
// ahead and on to the hotel, and the hotel pays the fare.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/flow/GoalChain.h"
#include "game/flow/SaveScript.h"
#include "game/missions/HotelPark.h"
#include "game/missions/ParkCar.h"
#include "game/missions/SpawnPassenger.h"
#include "game/services/Advertising.h"
#include "game/services/CarController.h"
#include "game/services/CarWheel.h"
#include "game/services/RouteNavigator.h"
#include "tests/flow/GameTest.h"
#include "tests/player/PlayerTestSupport.h"

namespace fc::gametest {
namespace {

using playertest::Declared;

// The tests compare the pickup spot's position and the navigator's target with these two exactly,
// so they must match the places in taxi-street.json. Both lie at x 0, which lets DriveTo steer by
// z alone.
const Vec3 kSpotPlace{0, 0, 30};
const Vec3 kHotel{0, 0, 80};

// Helpers look up their component at each call instead of keeping a pointer, so they still work
// after a test loads the scene a second time.
class TaxiTripTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A fixed seed makes the draws from the engine's generator repeat from run to run. The
    // coverage tests below depend on it.
    engine.random().Seed(7);
    // A balance other than zero shows that a fare is added to the stored money: a fare of 30 must
    // leave 130.
    Write(store(), SaveKeys::Money, 100.0f);
    Write(store(), SaveKeys::MusicVolume, 0.25f);
  }
  // The street, with the car at z (on the street's line) and the extra objects.
  void LoadStreet(float carZ = 0, const Json& extraObjects = Json::array()) {
    // The fixture is changed as JSON before it is loaded, so the car is already at its place when
    // the scene's components start.
    Json scene = SceneLoader::ReadFile(std::string(FARECITY_SOURCE_DIR) + "/tests/missions/fixtures/taxi-street.json");
    for (Json& o : scene["objects"])
      if (o["name"] == "Car") o["position"][2] = carZ;
    for (const Json& o : extraObjects) scene["objects"].push_back(o);
    engine.LoadSceneNow(scene, "taxi-street.json");
  }

  SpawnPassenger& spawner() { return *Get<SpawnPassenger>("Spawner"); }
  HotelPark& hotel() { return *Get<HotelPark>("Hotel"); }
  CarController& car() { return *Get<CarController>("Car"); }
  RouteNavigator& navigator() { return *RouteNavigator::Find(engine); }
  Advertising& ads() { return Advertising::Of(engine); }
  float money() { return Read(store(), SaveKeys::Money); }
  float carZ() { return car().transform().position().z; }

  // Runs until the offer panel shows (at most a minute); the time it showed.
  double WaitForOffer() {
    // The limit is in game time and passing it is no failure here: the time is returned either
    // way, so a caller that needs the panel has to check for it.
    const double until = engine.time().time + 60;
    while (!Shown("Canvas/Offer") && engine.time().time < until) Frames(1);
    return engine.time().time;
  }
  void Accept() { Call("Canvas/Offer/Accept", "Button.Click"); }

  // Drives ahead and stops with the car's centre near z, as a driver would: the throttle
  // eases off and the brakes come on as the place nears.
  void DriveTo(float z) {
    Input& input = Input::Of(engine);
    // The frame limit ends the loop for a car that can't arrive; the checks after the drive then
    // fail instead of the test hanging.
    for (int i = 0; i < 6000; i++) {
      const float remaining = z - carZ();
      const float speed = car().speed() / 3.6f;  // m/s
      // Both conditions are needed: near the place but still rolling, the car could leave it
      // again, and standing short of it, it has to be started again.
      if (std::abs(remaining) < 0.5f && speed < 0.05f) break;
      // The speed from which a braking of 2 m/s² stops the car in the distance left, v =
      // sqrt(2ad): 30 m away gives about 11 m/s, 1 m away gives 2 m/s. Past the place the distance
      // counts as 0, which asks for a standstill and keeps the root's argument from going
      // negative.
      const float wanted = std::sqrt(2 * 2.0f * std::max(remaining, 0.0f));
      // Half the speed error, so an error of 2 m/s or more means full throttle or full brake.
      // Standing 1 m short, wanted is 2 and the axis is 1, so the car moves on.
      input.SetAxis(Axis::Vertical, std::clamp((wanted - speed) * 0.5f, -1.0f, 1.0f));
      Frames(1);
    }
    // An axis keeps its value until it is set again, so without this the last throttle or brake
    // would act on through the rest of the test.
    input.SetAxis(Axis::Vertical, 0);
  }
  // Pulls away until the car reaches 1 km/h, and lets go of the throttle.
  void DriveOff() {
    // Some tests follow this with TripEndingWith, which needs the car in the hotel's zone, so a
    // much longer pull-away could break them.
    Input& input = Input::Of(engine);
    input.SetAxis(Axis::Vertical, 1);
    for (int i = 0; i < 600 && car().speed() < 1; i++) Frames(1);
    input.SetAxis(Axis::Vertical, 0);
  }
  // With the car standing in the hotel's zone: the next offer, accepted, with that many seconds
  // left when the hotel rates the trip, and the reveal played to its end.
  void TripEndingWith(int secondsLeft) {
    WaitForOffer();
    Accept();
    // Set after accepting, because accepting starts a countdown of its own from 200 or more. The
    // single frame that follows lets the hotel rate the trip before a second is counted off, so 41
    // is still rated as 41.
    spawner().timer = secondsLeft;
    Frames(1);
    EXPECT_FALSE(SaveScript::isTargetSet) << "no drop-off";
    // Long enough for the panel and its stars: the whole-trip test finds all three shown about 2.6
    // s after the drop-off.
    Run(3.2);
  }
  int Fare() { return Declared<int>(hotel(), "earnedTip"); }
  int StarsShown() {
    // Each Shown adds 0 or 1, so this gives the number of stars and not which ones.
    int n = 0;
    for (const char* star : {"Canvas/Earn/Star0", "Canvas/Earn/Star1", "Canvas/Earn/Star2"}) n += Shown(star);
    return n;
  }
};

// The death screen's Restart reloads the job scene in the middle of a trip: the next offer,
// accepted, starts a trip of its own (the way shown, the countdown running).
TEST_F(TaxiTripTest, ATripAfterTheSceneReloadsMidTripStartsClean) {
  LoadStreet();
  WaitForOffer();
  Accept();
  // The reload has to come while this static flag is set: it belongs to no scene object, so
  // loading the scene doesn't by itself clear it.
  ASSERT_TRUE(SaveScript::isTargetSet);
  LoadStreet();
  Frames(1);
  WaitForOffer();
  // WaitForOffer also returns when its minute is up, so the offer itself is checked before it is
  // accepted.
  ASSERT_TRUE(Shown("Canvas/Offer"));
  Accept();
  EXPECT_TRUE(navigator().navigating);
  EXPECT_EQ(navigator().target, std::optional<Vec3>(kSpotPlace));
  EXPECT_GE(spawner().timer, 200);
  EXPECT_TRUE(Shown("Canvas/Timer"));
}

TEST_F(TaxiTripTest, AWholeTripFromTheOfferToTheFareAndTheNextOffer) {
  // Set to the goal that a paid fare completes, so that the step can be seen to stay through the
  // reveal and to change on payment.
  Write(store(), SaveKeys::GoalStep, static_cast<int>(GoalChain::TakeAFare));  // the first run's last goal
  LoadStreet();
  const double offered = WaitForOffer();
  // The small allowance below is for rounding in the summed frame times; the one above is a frame,
  // since the panel is looked at once a frame.
  EXPECT_GE(offered, 19 - 1e-6);
  EXPECT_LE(offered, 25 + kDt);

  Accept();
  EXPECT_FALSE(Shown("Canvas/Offer"));
  EXPECT_EQ(Played("click"), 1);
  EXPECT_EQ(Played("found"), 1);
  GameObject* spot = engine.FindActiveByName("Yolcu");
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->transform().position(), kSpotPlace);
  // Holds for either make of spot: with a child Girl1 the passenger must be that child, without
  // one it must be null.
  EXPECT_EQ(spawner().passenger.get(), spot->transform().Find("Girl1") ? &spot->transform().Find("Girl1")->gameObject() : nullptr);
  EXPECT_TRUE(navigator().navigating);
  EXPECT_EQ(navigator().target, std::optional<Vec3>(kSpotPlace));
  EXPECT_TRUE(SaveScript::isTargetSet);
  const int seconds = spawner().timer;
  EXPECT_GE(seconds, 200);
  EXPECT_LE(seconds, 299);
  EXPECT_TRUE(Shown("Canvas/Timer"));
  EXPECT_EQ(Get<Text>("Canvas/Timer")->text, std::to_string(seconds));

  // The pickup: the car stands on the spot with its four wheels inside.
  DriveTo(kSpotPlace.z);
  Frames(1);
  ASSERT_TRUE(Logged("Vehicle Parked Succesfully"));
  ParkCar& pickup = *spot->GetComponent<ParkCar>();
  EXPECT_GE(Declared<int>(pickup, "collisionCount"), 4);
  EXPECT_TRUE(Declared<bool>(pickup, "isInCar"));
  // Only the wheels that can take the handbrake are held at the pickup, and the car stays under
  // the player's control; at the hotel it is the control that is taken away for a while.
  for (const Ref<CarWheel>& wheel : car().wheels)
    EXPECT_EQ(wheel->brakeTorque(), wheel->canHandbrake ? 1e14f : 0.0f) << wheel->name();
  EXPECT_TRUE(car().canControl);
  EXPECT_FALSE(Object("Yolcu/Goods")->activeSelf());
  // The goods in the car are shown and hidden by scale, 1 while carried and 0.01 after the
  // drop-off, while those at the spot are deactivated.
  EXPECT_EQ(Object("Car/Goods")->transform().localScale(), Vec3(1, 1, 1));
  EXPECT_TRUE(Get<Image>("Canvas/Delivery")->enabled());
  EXPECT_TRUE(Get<Text>("Canvas/Delivery/Message")->enabled());
  EXPECT_TRUE(Get<Button>("Canvas/Delivery/Close")->enabled());
  EXPECT_EQ(Get<Text>("Canvas/Delivery/Message")->text, "Deliver food items to Dedi Duzeru!");
  EXPECT_EQ(Get<SpriteRenderer>("HotelSign")->color.a, 255);
  EXPECT_EQ(Object("HotelMarker")->transform().position(), Vec3(29.92f, 0.15f, -69.31f));
  EXPECT_FALSE(Object("Yolcu/Marker")->activeSelf());
  EXPECT_EQ(Get<SpriteRenderer>("Yolcu/Sign")->color.a, 0);
  EXPECT_EQ(navigator().target, std::optional<Vec3>(kHotel));
  Call("Canvas/Delivery/Close", "Button.Click");
  EXPECT_FALSE(Get<Image>("Canvas/Delivery")->enabled());
  // While the spot exists the way leads to the hotel, whatever else set the target; standing on
  // the spot picks up nothing more.
  navigator().SetTarget({5, 0, 5});
  Run(1);
  EXPECT_EQ(navigator().target, std::optional<Vec3>(kHotel));
  // The log keeps its earlier lines, so a count of one covers the whole stay on the spot and not
  // just the last frame.
  EXPECT_EQ(std::count(engine.log().lines().begin(), engine.log().lines().end(), "Vehicle Parked Succesfully"), 1);

  // The drop-off at the hotel.
  DriveTo(kHotel.z);
  Frames(1);
  ASSERT_TRUE(Logged("Calisiiii"));
  Frames(1);
  EXPECT_EQ(engine.FindActiveByName("Yolcu"), nullptr);
  EXPECT_FALSE(navigator().navigating);
  EXPECT_FALSE(SaveScript::isTargetSet);
  EXPECT_FALSE(car().canControl);
  const int left = spawner().timer;
  // More than 40 seconds left is the bound for three stars, which the checks on the reveal below
  // rely on.
  EXPECT_GT(left, 40);
  Run(2);
  EXPECT_EQ(spawner().timer, left);  // the countdown stopped
  Run(0.6);
  EXPECT_TRUE(car().canControl);
  EXPECT_FALSE(Shown("Canvas/Timer"));
  EXPECT_EQ(Object("Car/Goods")->transform().localScale(), Vec3(0.01f, 0.01f, 0.01f));
  ASSERT_TRUE(Shown("Canvas/Earn"));
  EXPECT_EQ(Declared<int>(hotel(), "star"), 3);
  EXPECT_EQ(StarsShown(), 3);
  EXPECT_EQ(Read(store(), SaveKeys::GoalStep), static_cast<int>(GoalChain::TakeAFare));  // not paid yet
  const int fare = Fare();
  EXPECT_EQ(Get<Text>("Canvas/Earn/Fare")->text, "You earned: " + std::to_string(fare));

  Call("Canvas/Earn/NoThanks", "Button.Click");
  EXPECT_FLOAT_EQ(money(), 100.0f + fare);
  EXPECT_EQ(Read(store(), SaveKeys::GoalStep), static_cast<int>(GoalChain::Done));  // the fare was the goal
  EXPECT_TRUE(Logged("Goal done: Take a fare"));
  // The hotel's own count starts at 0 and holds the job's earnings alone, while the stored money
  // includes the 100 from before.
  EXPECT_EQ(hotel().inGameMoney, fare);
  EXPECT_EQ(Get<Text>("Canvas/Money")->text, std::to_string(fare));
  EXPECT_EQ(ads().shown(AdKind::Interstitial), 1);
  EXPECT_FALSE(Shown("Canvas/Earn"));
  EXPECT_EQ(Get<SpriteRenderer>("HotelSign")->color.a, 0);
  EXPECT_EQ(Object("HotelMarker")->transform().position(), HotelPark::kMarkerHidden);

  // Standing at the hotel: neither another drop-off nor a new offer.
  Run(40);
  // The 40 seconds just run are longer than the longest wait of 25, so an offer scheduled by the
  // payment would have shown by now.
  EXPECT_FALSE(Shown("Canvas/Offer"));
  EXPECT_FALSE(Declared<bool>(hotel(), "isParked"));
  EXPECT_FLOAT_EQ(money(), 100.0f + fare);
  // Driving off schedules it: 19 to 25 seconds later.
  DriveOff();
  const double droveOff = engine.time().time;
  const double next = WaitForOffer();
  EXPECT_GE(next - droveOff, 19 - 1e-6);
  EXPECT_LE(next - droveOff, 25 + kDt);
}

// The wait for an offer is a whole number of seconds from 19 to 25, both ends included.
TEST(TaxiOfferWait, IsNineteenToTwentyFiveWholeSeconds) {
  // Collects the waits of 60 seeds, each in a fresh engine with a scene of just the spawner and
  // its panel.
  std::set<int> waits;
  for (uint64_t seed = 1; seed <= 60; seed++) {
    // Static state outlives an Engine, so it is reset before each one, and once more after the
    // loop for the tests that follow.
    ResetProcessState();
    Engine engine;
    engine.random().Seed(seed);
    engine.LoadSceneNow(Json::parse(R"({"objects": [
      {"name": "Offer", "active": false},
      {"name": "Spawner", "components": {"SpawnPassenger": {"newPassengerPanel": "Offer"}}}]})"), "offer.json");
    while (!Shown(engine, "Offer") && engine.time().time < 30) engine.Frame(0.05);
    // With frames of 0.05 s, a wait of 19 s shows its panel at about 19.05 on the clock; taking
    // one frame off gives 19.
    const double wait = engine.time().time - 0.05;  // its sequence starts in the first frame
    EXPECT_NEAR(wait, std::round(wait), 0.051) << seed;
    waits.insert(static_cast<int>(std::lround(wait)));
  }
  ResetProcessState();
  EXPECT_EQ(*waits.begin(), 19);
  EXPECT_EQ(*waits.rbegin(), 25);
  // Seven different whole numbers with 19 the lowest and 25 the highest can only be all of 19 to
  // 25.
  EXPECT_EQ(waits.size(), 7u);
}

TEST_F(TaxiTripTest, StarsComeFromTheSecondsLeftAndTheFareIsFiveToNineteenPerStar) {
  // The cases stand on both sides of each bound: above 40 seconds gives three stars, 1 to 40 gives
  // two, and 0 gives one.
  struct Case {
    int secondsLeft, stars;
  } cases[] = {{41, 3}, {40, 2}, {1, 2}, {0, 1}};
  LoadStreet(kHotel.z);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsLeft);
    TripEndingWith(c.secondsLeft);
    EXPECT_EQ(Declared<int>(hotel(), "star"), c.stars);
    EXPECT_EQ(StarsShown(), c.stars);
    const int fare = Fare();
    // The fare is one amount per star times the stars, so it divides evenly: 10 to 38 for two
    // stars, 15 to 57 for three.
    EXPECT_EQ(fare % c.stars, 0);
    EXPECT_GE(fare / c.stars, 5);
    EXPECT_LE(fare / c.stars, 19);
    Call("Canvas/Earn/NoThanks", "Button.Click");
  }
  EXPECT_EQ(Played("error"), 0);  // the countdowns were stopped before they ran out
}

// Whether 60 trips hit both ends of the range depends on the seed, so a change in the number or
// order of random draws can fail this test with the range itself unchanged.
TEST_F(TaxiTripTest, FaresPerStarCoverFiveToNineteen) {
  LoadStreet(kHotel.z);
  std::set<int> perStar;
  for (int trip = 0; trip < 60; trip++) {
    TripEndingWith(41);
    perStar.insert(Fare() / 3);
    Call("Canvas/Earn/NoThanks", "Button.Click");
  }
  EXPECT_EQ(*perStar.begin(), 5);
  EXPECT_EQ(*perStar.rbegin(), 19);
}

enum class FareButton { Single, Double };
// How the test ends the advert after the click; NotShown is for the cases where no rewarded advert
// runs.
enum class AdvertEnds { NotShown, Completed, Skipped };
struct PayCase {
  // Becomes part of the test's name, so it may hold only letters and digits and must be unique in
  // the table.
  const char* name;
  bool interstitialReady, rewardedReady;
  FareButton button;
  AdvertEnds advert;
  int fares;            // paid, in fares
  // An empty log line skips the check, whereas an empty notice below is a check of its own: the
  // notice must then stay disabled.
  const char* logLine;  // written, or ""
  const char* notice;   // shown, or ""
  int interstitials;
};
const PayCase kPayCases[] = {
    {"SingleFareAndAnInterstitial", true, true, FareButton::Single, AdvertEnds::NotShown, 1, "", "", 1},
    {"SingleFareNoInterstitialReady", false, true, FareButton::Single, AdvertEnds::NotShown, 1, "Inter is Not Ready", "", 0},
    {"DoubleAfterACompletedAdvert", true, true, FareButton::Double, AdvertEnds::Completed, 2, "", "", 0},
    {"SingleAfterASkippedAdvert", true, true, FareButton::Double, AdvertEnds::Skipped, 1, "Rewarded Ad Skipped",
     "Rewarded Ad Is Skipped!", 0},
    {"NothingWithNoAdvertReady", true, false, FareButton::Double, AdvertEnds::NotShown, 0, "Rewarded Ad Is Not Ready",
     "Check Your Connection!", 0},
};

// TaxiTripTest already derives from the test base class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in that base a second time.
class TaxiPayingTest : public TaxiTripTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(TaxiPayingTest, PaysTheFareThatWay) {
  const PayCase& c = GetParam();
  LoadStreet(kHotel.z);
  ads().SetReady(AdKind::Interstitial, c.interstitialReady);
  ads().SetReady(AdKind::Rewarded, c.rewardedReady);
  TripEndingWith(41);
  const int fare = Fare();
  Call(c.button == FareButton::Single ? "Canvas/Earn/NoThanks" : "Canvas/Earn/Earn2x", "Button.Click");
  // The sound belongs to the click and not to the payment: it is expected in the case that pays
  // nothing too.
  EXPECT_EQ(Played("cash"), 1);
  if (c.advert == AdvertEnds::Completed) ads().Complete();
  if (c.advert == AdvertEnds::Skipped) ads().Skip();
  // With a fare of 30 the balance ends at 130 for one fare, 160 for two and 100 for none.
  EXPECT_FLOAT_EQ(money(), 100.0f + c.fares * fare);
  EXPECT_EQ(hotel().inGameMoney, c.fares * fare);
  EXPECT_EQ(ads().shown(AdKind::Interstitial), c.interstitials);
  if (*c.logLine) EXPECT_TRUE(Logged(c.logLine));
  Text& notice = *Get<Text>("Canvas/Notice");
  EXPECT_EQ(notice.enabled(), *c.notice != 0);
  if (*c.notice) EXPECT_EQ(notice.text, c.notice);
  // Paid: the panel closes and the next offer waits for the car; unpaid: it stays open.
  EXPECT_EQ(Shown("Canvas/Earn"), c.fares == 0);
  EXPECT_EQ(SaveScript::showNewPassengerPanel, c.fares != 0);
  Run(1.3);
  EXPECT_FALSE(notice.enabled());
}

INSTANTIATE_TEST_SUITE_P(Ways, TaxiPayingTest, ::testing::ValuesIn(kPayCases),
                         [](const ::testing::TestParamInfo<PayCase>& info) { return std::string(info.param.name); });

// Guards against completion handlers piling up: if the first trip's handler were still registered,
// the second advert would pay more than twice its fare. Fares of 30 and 45 must leave 160 and then
// 250.
TEST_F(TaxiTripTest, TwoDoubledTripsArePaidOnceEachAndALaterAdvertPaysNothing) {
  LoadStreet(kHotel.z);
  int paid = 0;
  for (int trip = 0; trip < 2; trip++) {
    if (trip == 1) DriveOff();
    TripEndingWith(41);
    paid += 2 * Fare();
    Call("Canvas/Earn/Earn2x", "Button.Click");
    ads().Complete();
    EXPECT_FLOAT_EQ(money(), 100.0f + paid);
  }
  EXPECT_EQ(ads().completedHandlers(), 0);
  ads().ShowRewarded();  // as the cash machine asks for one
  ads().Complete();
  EXPECT_FLOAT_EQ(money(), 100.0f + paid);
  EXPECT_EQ(hotel().inGameMoney, paid);
}

// The second trip earns a single star, so stars left over from the first reveal would raise the
// count above 1.
TEST_F(TaxiTripTest, EachRevealStartsWithNoStarShown) {
  LoadStreet(kHotel.z);
  TripEndingWith(41);
  EXPECT_EQ(StarsShown(), 3);
  Call("Canvas/Earn/NoThanks", "Button.Click");
  DriveOff();
  TripEndingWith(0);
  EXPECT_EQ(StarsShown(), 1);
  EXPECT_TRUE(Shown("Canvas/Earn/Star0"));
}

TEST_F(TaxiTripTest, NoDropOffWithoutATrip) {
  LoadStreet(kHotel.z);
  // Longer than the longest wait, so the offer has come up by the end, and neither it nor standing
  // in the zone may count as a trip.
  Run(40);  // the car stands in the zone all along; the offer is left alone
  EXPECT_FALSE(Logged("Calisiiii"));
  EXPECT_FALSE(Declared<bool>(hotel(), "isParked"));
  EXPECT_TRUE(car().canControl);
  EXPECT_FALSE(Shown("Canvas/Earn"));
}

TEST_F(TaxiTripTest, TheCountdownStopsAtZeroWithOneErrorSound) {
  LoadStreet();
  WaitForOffer();
  Accept();
  // Three seconds give three ticks: two within the first 2.5 s, and the third, which reaches 0,
  // brings the error sound with it.
  spawner().timer = 3;
  Run(2.5);
  EXPECT_EQ(Played("tick"), 2);
  EXPECT_EQ(Played("error"), 0);
  Run(1);
  EXPECT_EQ(spawner().timer, 0);
  EXPECT_EQ(Played("tick"), 3);
  EXPECT_EQ(Played("error"), 1);
  Run(20);
  EXPECT_EQ(Played("tick"), 3);
  EXPECT_EQ(Played("error"), 1);
  EXPECT_EQ(Get<Text>("Canvas/Timer")->text, "0");
  EXPECT_TRUE(SaveScript::isTargetSet);  // a late trip goes on, for one star
}

TEST_F(TaxiTripTest, ASecondAcceptWhileATripIsUnderWayChangesNothing) {
  LoadStreet();
  WaitForOffer();
  Accept();
  // A Ref turns false once its object is destroyed, so the check below tells the first spot from a
  // replacement of the same name.
  Ref<GameObject> first = engine.FindActiveByName("Yolcu");
  // The only place left to draw is moved away from the first spot, so a second trip would show in
  // the navigator's target.
  Get<SpawnPassenger>("Spawner")->spawnPoint = {Object("Places/P0")};
  Object("Places/P0")->transform().SetPosition({50, 0, 50});
  const int timer = spawner().timer;
  Call("Spawner", "SpawnPassenger.AcceptPassenger");
  EXPECT_EQ(spawner().timer, timer);
  EXPECT_EQ(navigator().target, std::optional<Vec3>(kSpotPlace));
  Frames(1);
  EXPECT_TRUE(first);
  int spots = 0;
  // Goes through all objects, inactive ones included, since a lookup by name would return one spot
  // even if there were two.
  for (const auto& o : engine.objects()) spots += o->name() == "Yolcu" && !o->destroying();
  EXPECT_EQ(spots, 1);
  Run(5);
  // Two countdowns running at once would have taken off 10.
  EXPECT_EQ(spawner().timer, timer - 5);  // one countdown, one tick a second
  EXPECT_EQ(Played("found"), 1);
}

TEST_F(TaxiTripTest, TheSpawnPlaceIsDrawnWithinTheList) {
  LoadStreet();
  SpawnPassenger& s = spawner();
  for (int count : {1, 3, 40}) {
    SCOPED_TRACE(count);
    std::vector<Ref<GameObject>> places;
    for (int i = 0; i < count; i++) {
      GameObject* place = engine.CreateObject("Place" + std::to_string(i));
      // Places stand 10 m apart along x, so the spot's position gives back the index drawn: x 70
      // is place 7.
      place->transform().SetPosition({10.0f * i, 0, 300});
      places.push_back(place);
    }
    s.spawnPoint = places;
    std::set<int> drawn;
    // Accepts directly, with no offer shown. For 40 places, 200 draws make it likely but not
    // certain that each comes up, so this too depends on the seed.
    for (int accept = 0; accept < 200; accept++) {
      s.AcceptPassenger();
      GameObject* spot = engine.FindActiveByName("Yolcu");
      ASSERT_NE(spot, nullptr);
      const Vec3 at = spot->transform().position();
      const int index = static_cast<int>(std::lround(at.x / 10));
      ASSERT_GE(index, 0);
      ASSERT_LT(index, count);
      EXPECT_EQ(at, places[index]->transform().position());
      drawn.insert(index);
      // An accept changes nothing while a trip's spot exists, so the spot is destroyed, and a
      // frame run to complete that, before the next draw.
      engine.Destroy(spot);
      Frames(1);
    }
    EXPECT_EQ(static_cast<int>(drawn.size()), count) << "every place is drawn";
  }
}

TEST_F(TaxiTripTest, WithNoSpawnPlaceAcceptingMakesNoSpotAndWritesOneLine) {
  LoadStreet();
  WaitForOffer();
  spawner().spawnPoint.clear();
  // Counted just before the click, so the one new line is the accept's own.
  const size_t lines = engine.log().lines().size();
  Accept();
  EXPECT_EQ(engine.log().lines().size(), lines + 1);
  EXPECT_EQ(engine.FindActiveByName("Yolcu"), nullptr);
  EXPECT_FALSE(SaveScript::isTargetSet);
  EXPECT_FALSE(navigator().navigating);
  EXPECT_FALSE(Shown("Canvas/Offer"));
  EXPECT_EQ(Played("click"), 1);
}

TEST_F(TaxiTripTest, TheHotelTidiesUpAtStart) {
  LoadStreet(0, Json::array({{{"name", "Setup"}, {"tag", "GameSetup"}}}));
  Frames(1);
  EXPECT_EQ(engine.FindActiveByName("Setup"), nullptr);
  // The volume that SetUp wrote to the store, applied to the scene's sound as the hotel starts.
  EXPECT_FLOAT_EQ(Get<AudioSource>("Sounds/Dance")->volume, 0.25f);
  EXPECT_EQ(Get<SpriteRenderer>("HotelSign")->color.a, 0);
  EXPECT_EQ(Object("HotelMarker")->transform().position(), HotelPark::kMarkerHidden);
  EXPECT_EQ(Get<Text>("Canvas/Money")->text, "0");
  EXPECT_EQ(Get<Text>("Canvas/Delivery/Message")->text, "Find Passengers And Earn Money!\n Have Fun!");
  // The pieces are switched off one by one by their components while their objects stay, so each
  // is checked with enabled() and not with Shown; the message already holds its text while hidden.
  for (const char* piece : {"Canvas/Delivery", "Canvas/Delivery/Background", "Canvas/Delivery/Close"})
    EXPECT_FALSE(Get<Image>(piece)->enabled()) << piece;
  EXPECT_FALSE(Get<Button>("Canvas/Delivery/Close")->enabled());
  EXPECT_FALSE(Get<Text>("Canvas/Delivery/Close/Label")->enabled());
  EXPECT_FALSE(Get<Text>("Canvas/Delivery/Message")->enabled());
}

}  // namespace
}  // namespace fc::gametest
