// Trigger volumes: enter and leave reach the components of both objects, also for objects that
// start inside, for character movers, and when colliders leave the world.
#include "tests/physics/PhysicsTestUtil.h"

namespace fc {
namespace {

using namespace physics_test;

// Each Scene owns its engine and a trigger cube that reaches from -2 to 2 on each axis. The
// constructor runs no frame, so objects a test adds next are there from the first step.
struct Scene {
  Engine e;
  GameObject* zone;
  PhysicsTriggerLog* zoneLog;
  Scene() {
    zone = Box(e, "Zone", {0, 0, 0}, {4, 4, 4}, {}, true);
    zoneLog = zone->AddComponent<PhysicsTriggerLog>();
  }
  // A solid unit box with its own log, so both ends of a message can be checked. It reaches half a
  // unit from its centre: at x = 1 it spans 0.5 to 1.5 and lies inside the zone, at x = 10 it is
  // well clear.
  GameObject* Thing(const std::string& name, Vec3 at) {
    GameObject* o = Box(e, name, at, {1, 1, 1});
    o->AddComponent<PhysicsTriggerLog>();
    return o;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; i++) e.Frame(kStep);
  }
};

PhysicsTriggerLog* LogOf(GameObject* o) { return o->GetComponent<PhysicsTriggerLog>(); }

TEST(Triggers, EnterAndLeaveReachBothObjects) {
  Scene s;
  GameObject* box = s.Thing("Box", {10, 0, 0});
  s.Step();
  EXPECT_EQ(s.zoneLog->enters, 0);
  box->transform().SetPosition({1, 0, 0});
  s.Step();
  EXPECT_EQ(s.zoneLog->events, (std::vector<std::string>{"enter Box"}));
  EXPECT_EQ(LogOf(box)->events, (std::vector<std::string>{"enter Zone"}));
  s.Step(5);  // staying inside sends nothing more
  EXPECT_EQ(s.zoneLog->enters, 1);
  box->transform().SetPosition({10, 0, 0});
  s.Step();
  EXPECT_EQ(s.zoneLog->events, (std::vector<std::string>{"enter Box", "exit Box"}));
  EXPECT_EQ(LogOf(box)->events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST(Triggers, ObjectsThatStartInsideEnterOnTheFirstStep) {
  Engine e;
  e.LoadSceneNow(Json::parse(R"({"objects":[
    {"name":"Zone","components":{"BoxCollider":{"size":[4,4,4],"isTrigger":true},"PhysicsTriggerLog":{}}},
    {"name":"A","position":[1,0,0],"components":{"SphereCollider":{"radius":0.5},"PhysicsTriggerLog":{}}},
    {"name":"B","position":[0,1.5,0],"components":{"CapsuleCollider":{"radius":0.3,"height":1},"PhysicsTriggerLog":{}}},
    {"name":"Far","position":[9,0,0],"components":{"SphereCollider":{},"PhysicsTriggerLog":{}}}]})"),
                 "test");
  e.Frame(kStep);
  auto* zone = LogOf(e.FindActiveByName("Zone"));
  EXPECT_EQ(zone->enters, 2);
  EXPECT_EQ(LogOf(e.FindActiveByName("A"))->events, (std::vector<std::string>{"enter Zone"}));
  EXPECT_EQ(LogOf(e.FindActiveByName("B"))->events, (std::vector<std::string>{"enter Zone"}));
  EXPECT_EQ(LogOf(e.FindActiveByName("Far"))->enters, 0);
}

TEST(Triggers, EveryComponentOfBothObjectsHearsIt) {
  Scene s;
  // With two logs on each side, each log must count 1: the message goes once to each component,
  // not once for each pairing of components, which would give 2.
  s.zone->AddComponent<PhysicsTriggerLog>();
  GameObject* box = s.Thing("Box", {1, 0, 0});
  box->AddComponent<PhysicsTriggerLog>();
  s.Step();
  for (auto* log : s.zone->GetComponents<PhysicsTriggerLog>()) EXPECT_EQ(log->enters, 1);
  for (auto* log : box->GetComponents<PhysicsTriggerLog>()) EXPECT_EQ(log->enters, 1);
}

// What keeps "+1 on enter, -1 on exit" counters right when colliders leave the world.
TEST(Triggers, CollidersLeavingTheWorldEndTheirOverlaps) {
  struct Case {
    const char* what;
    // leave takes the box out of the world and back returns it; back is null where the object or
    // collider is destroyed and can't return.
    std::function<void(Scene&, GameObject*)> leave, back;
  };
  const Case cases[] = {
      {"collider disabled", [](Scene&, GameObject* o) { o->GetComponent<BoxCollider>()->setEnabled(false); },
       [](Scene&, GameObject* o) { o->GetComponent<BoxCollider>()->setEnabled(true); }},
      {"object deactivated", [](Scene&, GameObject* o) { o->SetActive(false); },
       [](Scene&, GameObject* o) { o->SetActive(true); }},
      {"object destroyed", [](Scene& s, GameObject* o) { s.e.Destroy(o); }, nullptr},
      {"collider destroyed", [](Scene& s, GameObject* o) { s.e.Destroy(o->GetComponent<BoxCollider>()); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    GameObject* box = s.Thing("Box", {1, 0, 0});
    // Other stays inside throughout, so the count must drop from 2 to 1 and not to 0: only the
    // overlap of the collider that left may end.
    s.Thing("Other", {-1, 0, 0});
    s.Step();
    ASSERT_EQ(s.zoneLog->inside(), 2);
    c.leave(s, box);
    s.Step();
    EXPECT_EQ(s.zoneLog->inside(), 1);
    EXPECT_EQ(s.zoneLog->exits, 1);
    s.Step(3);
    EXPECT_EQ(s.zoneLog->inside(), 1);
    if (c.back) {
      c.back(s, box);
      s.Step();
      EXPECT_EQ(s.zoneLog->inside(), 2);
      // Two enters at the start and one for the box's return make 3; Other must not enter again.
      EXPECT_EQ(s.zoneLog->enters, 3);
    }
  }
}

TEST(Triggers, DestroyingTheTriggerTellsWhatWasInside) {
  Scene s;
  GameObject* box = s.Thing("Box", {1, 0, 0});
  s.Step();
  ASSERT_EQ(LogOf(box)->inside(), 1);
  s.e.Destroy(s.zone);
  s.Step();
  // The box's log is read because the zone's own log is destroyed with it. The exit still has to
  // carry the zone's name.
  EXPECT_EQ(LogOf(box)->inside(), 0);
  EXPECT_EQ(LogOf(box)->events.back(), "exit Zone");
}

// Triggers at one spot that nothing moves are not tested against each other again: a step
// tests what moved against the triggers it may reach, and the pairs found before still hold.
TEST(Triggers, PairsOfWhatHasNotMovedAreNotTestedAgain) {
  constexpr int kZones = 40;
  Engine e;
  std::vector<GameObject*> zones;
  for (int i = 0; i < kZones; i++) {
    zones.push_back(Box(e, "Zone" + std::to_string(i), {0.01f * float(i), 0, 0}, {4, 4, 4}, {}, true));
    zones.back()->AddComponent<PhysicsTriggerLog>();
  }
  GameObject* crate = Box(e, "Crate", {20, 0, 0}, {1, 1, 1});
  auto& w = e.module<PhysicsWorld>();
  auto expectInside = [&](int first, int count) {
    for (int i = first; i < kZones; i++) EXPECT_EQ(LogOf(zones[size_t(i)])->inside(), count) << "Zone" << i;
  };
  e.Frame(kStep);
  expectInside(0, kZones - 1);  // each zone met every other once
  long long before = w.stats().overlapTests;
  for (int i = 0; i < 10; i++) e.Frame(kStep);
  EXPECT_EQ(w.stats().overlapTests, before);  // nothing moved: nothing tested
  expectInside(0, kZones - 1);
  // The crate comes into all of them: it alone is tested, once against each zone.
  crate->transform().SetPosition({1, 0, 0});
  before = w.stats().overlapTests;
  e.Frame(kStep);
  EXPECT_LE(w.stats().overlapTests - before, kZones);
  expectInside(0, kZones);
  // A zone leaves the others: each of them hears of it, and the crate stays inside them all.
  zones[0]->transform().SetPosition({50, 0, 0});
  before = w.stats().overlapTests;
  e.Frame(kStep);
  EXPECT_LE(w.stats().overlapTests - before, kZones);
  EXPECT_EQ(LogOf(zones[0])->inside(), 0);
  expectInside(1, kZones - 1);
}

TEST(Triggers, CharacterMoverWalksInAndOut) {
  Scene s;
  // The floor's top meets the zone's lower face at y = -2, and that contact must not count: the
  // lists below name only the walker. The walker starts at its rest height, half of 2 plus the
  // 0.08 skin.
  Floor(s.e, -2);
  CharacterMover* m = Walker(s.e, {-6, -2 + 1.08f, 0});
  auto* log = m->gameObject().AddComponent<PhysicsTriggerLog>();
  s.Step();
  EXPECT_EQ(s.zoneLog->enters, 0);
  int frames = 0;
  for (; frames < 200 && s.zoneLog->enters == 0; frames++) {
    // Each move goes about 0.067 sideways, and its downward part holds the mover to the floor.
    // From x = -6 to first contact near -2.5 takes some 53 moves, so the limit of 200 only ends
    // the loop if no enter comes.
    m->Move(Vec3{4, -2, 0} / 60);
    s.Step();
  }
  EXPECT_EQ(s.zoneLog->events, (std::vector<std::string>{"enter Walker"}));
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter Zone"}));
  EXPECT_NEAR(m->transform().position().x, -2.5f, 0.1f);  // the capsule's edge reached the zone
  for (int i = 0; i < 200 && s.zoneLog->exits == 0; i++) {
    m->Move(Vec3{4, -2, 0} / 60);
    s.Step();
  }
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
  EXPECT_GT(m->transform().position().x, 2.5f);
}

// The parking test: a zone counts "Wheel" colliders of a car; the car's body has a rigid body.
class PhysicsWheelCounter : public Component {
  FC_COMPONENT(PhysicsWheelCounter, Component)
 public:
  int collisionCount = 0;
  void OnTriggerEnter(Collider& other) override {
    // The tag is read from the object that holds the collider itself, so a wheel child counts
    // while the untagged car above it doesn't.
    if (other.gameObject().CompareTag("Wheel")) collisionCount++;
  }
  void OnTriggerExit(Collider& other) override {
    if (other.gameObject().CompareTag("Wheel")) collisionCount--;
  }
};
void PhysicsWheelCounter::Bind(ClassBuilder<PhysicsWheelCounter>& c) { c.readOnly("collisionCount", &PhysicsWheelCounter::collisionCount); }

TEST(Triggers, ParkingZoneCountsWheels) {
  RegisterComponents<PhysicsWheelCounter>();
  Engine e;
  e.LoadSceneNow(Json::parse(R"({"objects":[
    {"name":"Spot","position":[0,0.5,0],"components":{"BoxCollider":{"size":[4,1,6],"isTrigger":true},"PhysicsWheelCounter":{}}},
    {"name":"Car","position":[20,0.6,0],"components":{"BoxCollider":{"size":[1.8,0.8,4]},"Rigidbody":{"isKinematic":true}},
     "children":[
      {"name":"FL","tag":"Wheel","position":[-0.9,-0.3,1.4],"components":{"SphereCollider":{"radius":0.3}}},
      {"name":"FR","tag":"Wheel","position":[0.9,-0.3,1.4],"components":{"SphereCollider":{"radius":0.3}}},
      {"name":"RL","tag":"Wheel","position":[-0.9,-0.3,-1.4],"components":{"SphereCollider":{"radius":0.3}}},
      {"name":"RR","tag":"Wheel","position":[0.9,-0.3,-1.4],"components":{"SphereCollider":{"radius":0.3}}}]}]})"),
                 "test");
  auto* spot = e.FindActiveByName("Spot")->GetComponent<PhysicsWheelCounter>();
  GameObject* car = e.FindActiveByName("Car");
  e.Frame(kStep);
  EXPECT_EQ(spot->collisionCount, 0);
  std::vector<int> counts;
  for (float x = 20; x >= 0; x -= 0.5f) {  // drives in from the side: the wheels enter in pairs
    car->transform().SetPosition({x, 0.6f, 0});
    e.Frame(kStep);
    if (counts.empty() || counts.back() != spot->collisionCount) counts.push_back(spot->collisionCount);
  }
  EXPECT_EQ(counts, (std::vector<int>{0, 2, 4}));
  // The car body is not a wheel, but it is inside too.
  e.Destroy(car);
  e.Frame(kStep);
  EXPECT_EQ(spot->collisionCount, 0);
}

// A collider only triggers see (a wheel) is not moved with its object while it is far from every
// trigger; wherever it went meanwhile, a trigger that moves there, is made there, or that it
// drives into meets it there, and never where it was left.
TEST(Triggers, CollidersOnlyTriggersSeeAreMetWhereverTheyWent) {
  Scene s;
  GameObject* ghost = Make<SphereCollider>(s.e, "Ghost", {30, 0, 0}, [](SphereCollider& c) { c.setCollides(false); });
  auto* ghostLog = ghost->AddComponent<PhysicsTriggerLog>();
  s.Step();
  ghost->transform().SetPosition({60, 0, 0});
  s.Step();
  // The zone goes to where the ghost was first, x = 30, but the ghost is at 60 by now, so nothing
  // may enter.
  s.zone->transform().SetPosition({30, 0, 0});
  s.Step();
  EXPECT_EQ(s.zoneLog->enters, 0);
  s.zone->transform().SetPosition({60, 0, 0});
  s.Step();
  EXPECT_EQ(s.zoneLog->events, (std::vector<std::string>{"enter Ghost"}));
  ghost->transform().SetPosition({90, 0, 0});
  s.Step();
  EXPECT_EQ(s.zoneLog->events, (std::vector<std::string>{"enter Ghost", "exit Ghost"}));
  // A trigger created on top of the ghost must find it, though the ghost itself doesn't move in
  // this step.
  GameObject* made = Box(s.e, "Made", {90, 0, 0}, {2, 2, 2}, {}, true);
  s.Step();
  EXPECT_EQ(ghostLog->events, (std::vector<std::string>{"enter Zone", "exit Zone", "enter Made"}));
  ghost->transform().SetPosition({-200, 0, 0});
  s.Step(3);
  made->transform().SetPosition({-300, 0, 0});
  s.Step();
  // Here the ghost moves and the trigger stands still, the reverse of the zone's case above. Its
  // centre lands inside the box, which reaches 1 unit up.
  ghost->transform().SetPosition({-300, 0.5f, 0});
  s.Step();
  EXPECT_EQ(ghostLog->events,
            (std::vector<std::string>{"enter Zone", "exit Zone", "enter Made", "exit Made", "enter Made"}));
}

TEST(Triggers, TwoTriggersMeetOnce) {
  Scene s;
  // Both sides are triggers, so the pair could be reported from either one; each log must still
  // hold a single enter after three steps.
  GameObject* other = Box(s.e, "Other", {1, 0, 0}, {1, 1, 1}, {}, true);
  auto* log = other->AddComponent<PhysicsTriggerLog>();
  s.Step(3);
  EXPECT_EQ(s.zoneLog->events, (std::vector<std::string>{"enter Other"}));
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter Zone"}));
}

TEST(Triggers, NoMessagesWithinOneObject) {
  Scene s;
  s.zone->AddComponent<SphereCollider>();
  s.Step(2);
  EXPECT_EQ(s.zoneLog->enters, 0);
}

// A handler that disables the other collider: the exit follows at once, no enter is lost or doubled.
class PhysicsDisabler : public Component {
  FC_COMPONENT(PhysicsDisabler, Component)
 public:
  void OnTriggerEnter(Collider& other) override { other.setEnabled(false); }
};
void PhysicsDisabler::Bind(ClassBuilder<PhysicsDisabler>&) {}

TEST(Triggers, HandlersMayDisableColliders) {
  Scene s;
  s.zone->AddComponent<PhysicsDisabler>();
  GameObject* a = s.Thing("A", {1, 0, 0});
  GameObject* b = s.Thing("B", {-1, 0, 0});
  s.Step();
  // inside() is enters minus exits, so 0 for A and B holds whether a log heard both messages or
  // neither. The zone's 2 enters show that disabling one collider didn't lose the other's message.
  EXPECT_EQ(s.zoneLog->inside(), 0);
  EXPECT_EQ(LogOf(a)->inside(), 0);
  EXPECT_EQ(LogOf(b)->inside(), 0);
  EXPECT_EQ(s.zoneLog->enters, 2);
  s.Step(2);
  EXPECT_EQ(s.zoneLog->enters, 2);
}

}  // namespace
}  // namespace fc

namespace fc {
namespace {
using namespace physics_test;

TEST(Triggers, AFallingBodyEntersAndRestsInside) {
  Engine e;
  Floor(e, 0);
  GameObject* zone = Box(e, "Zone", {0, 0.5f, 0}, {3, 1, 3}, {}, true);
  auto* log = zone->AddComponent<PhysicsTriggerLog>();
  GameObject* crate = Box(e, "Crate", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
  AddRigidbody(*crate);
  // 150 steps are 3 seconds, while the fall of 3.75 units takes just under 0.9. The single enter
  // shows that landing and resting at half the crate's size, 0.25, cause no exit.
  for (int i = 0; i < 150; i++) e.Frame(kStep);
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter Crate"}));
  EXPECT_NEAR(crate->transform().position().y, 0.25f, 0.03f);
}
}  // namespace
}  // namespace fc
