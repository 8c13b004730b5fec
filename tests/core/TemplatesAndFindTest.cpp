// Templates copied at a place, and finding objects by tag, type, name and path.
#include "tests/core/CoreTestSupport.h"

namespace fc::coretest {
namespace {

// Compares number by number, also when given angles. Two equal rotations written as 0 and 360
// degrees would therefore count as different, so expected angles must be in the form the engine
// returns.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The shared scene has active and inactive objects with the same tag, and markers numbered 1 to 3
// to tell them apart. Spot's root refers to its own child, and the child refers both to its root
// and to Hotel/Door in the scene. Spot has a pose of its own, so a test can tell whether a copy
// kept it.
constexpr const char* kTown = R"({"name": "Town", "objects": [
  {"name": "Road", "tag": "Street", "position": [10, 0, 0], "rotation": [0, 90, 0], "components": {
    "CoreProbe": {"logFrame": false, "prefab": "template:Spot"}}},
  {"name": "Hotel", "tag": "Hotel", "components": {"CoreMarker": {"id": 1}}, "children": [
    {"name": "Door", "tag": "Door", "components": {"CoreMarker": {"id": 2}}},
    {"name": "Back", "tag": "Door", "active": false, "components": {"CoreMarker": {"id": 3}}}]},
  {"name": "Hidden", "tag": "Secret", "active": false, "children": [{"name": "Inside", "tag": "Door"}]}],
  "templates": [
    {"name": "Spot", "position": [0, 5, 0], "rotation": [0, 45, 0], "components": {
       "CoreProbe": {"logFrame": false, "target": "Spot/Marker", "peer": "Spot/Marker", "label": "copy"}},
     "children": [
       {"name": "Marker", "position": [0, 0, 2], "components": {
          "CoreProbe": {"logFrame": false, "target": "Hotel/Door", "peer": "Spot"}}}]}]})";

class Templates : public CoreTest {
 protected:
  // One frame runs after the load and the events so far are thrown away, so a test sees only the
  // callbacks it causes itself.
  void SetUp() override {
    CoreTest::SetUp();
    Load(engine, kTown);
    engine.Frame(kDt);
    Take();
  }
  // Reads the handle from Road's probe, as a component would hold it, so it needs the shared scene
  // loaded and Road active.
  TemplateRef spot() { return engine.FindActiveByName("Road")->GetComponent<CoreProbe>()->prefab; }
  Engine engine;
};

TEST_F(Templates, ACopyGoesWhereItIsPutAndItsReferencesPointIntoTheCopy) {
  ASSERT_NE(spot(), nullptr);
  EXPECT_EQ(spot()->name, "Spot");
  GameObject* one = engine.Instantiate(spot(), Vec3{1, 2, 3}, Quat::Euler(0, 90, 0));
  // A second copy is made because one alone could not show whether references lead into the right
  // copy or simply into the latest or first one.
  GameObject* two = engine.Instantiate(spot(), Vec3{-4, 0, 0}, Quat{});
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(one->name(), "Spot");
  ExpectNear(one->transform().position(), {1, 2, 3});
  ExpectNear(one->transform().eulerAngles(), {0, 90, 0});
  // The child keeps its local place: 2 forward of a copy turned 90 degrees is 2 towards +x.
  GameObject& marker = one->transform().Find("Marker")->gameObject();
  ExpectNear(marker.transform().position(), {3, 2, 3});

  auto* rootProbe = one->GetComponent<CoreProbe>();
  auto* markerProbe = marker.GetComponent<CoreProbe>();
  EXPECT_EQ(rootProbe->target.get(), &marker);
  EXPECT_EQ(rootProbe->peer.get(), markerProbe);
  EXPECT_EQ(markerProbe->peer.get(), rootProbe);
  EXPECT_EQ(markerProbe->target.get(), engine.FindByPath("Hotel/Door"));  // a scene object stays the scene's
  EXPECT_EQ(rootProbe->label, "copy");
  // The second copy points into itself, not into the first.
  EXPECT_EQ(two->GetComponent<CoreProbe>()->target.get(), &two->transform().Find("Marker")->gameObject());
}

// With no place given the template's pose is used as the local pose. At the root that is also the
// world pose; under a parent the two differ.
TEST_F(Templates, ACopyWithoutAPlaceKeepsTheTemplatesOwnPose) {
  GameObject* copy = engine.Instantiate(spot());
  ASSERT_NE(copy, nullptr);
  ExpectNear(copy->transform().position(), {0, 5, 0});
  ExpectNear(copy->transform().eulerAngles(), {0, 45, 0});

  GameObject* road = engine.FindActiveByName("Road");
  GameObject* under = engine.Instantiate(spot(), &road->transform());
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(under->transform().parent(), &road->transform());
  ExpectNear(under->transform().localPosition(), {0, 5, 0});
  // Road stands at x = 10 turned 90 degrees about y. That turn does not move an offset along y, so
  // (0, 5, 0) ends up at (10, 5, 0), and the angles add up to 90 + 45 = 135.
  ExpectNear(under->transform().position(), {10, 5, 0});
  ExpectNear(under->transform().eulerAngles(), {0, 135, 0});
}

// The place given is in world space even with a parent, and Spot's own height of 5 and turn of 45
// degrees play no part.
TEST_F(Templates, ACopyUnderAParentGoesToTheGivenWorldPlace) {
  GameObject* road = engine.FindActiveByName("Road");
  GameObject* copy = engine.Instantiate(spot(), Vec3{10, 0, 5}, Quat::Euler(0, 90, 0), &road->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), &road->transform());
  ExpectNear(copy->transform().position(), {10, 0, 5});
  ExpectNear(copy->transform().eulerAngles(), {0, 90, 0});
  // Road is already turned by 90 degrees, so a world turn of 90 leaves nothing for the local one.
  ExpectNear(copy->transform().localEulerAngles(), {0, 0, 0});
  EXPECT_EQ(engine.FindByPath("Road/Spot"), copy);
}

// The events are taken before a frame runs, so Awake and OnEnable must happen inside Instantiate.
// The root gets both before its child gets either, while Start waits for the next frame.
TEST_F(Templates, ACopyIsAwokenAtOnceAndStartsOnTheNextFrame) {
  engine.Instantiate(spot(), Vec3{}, Quat{});
  EXPECT_EQ(Take(), (Events{"Spot.Awake", "Spot.OnEnable", "Marker.Awake", "Marker.OnEnable"}));
  engine.Frame(kDt);
  EXPECT_EQ(Only(Take(), "Start"), (Events{"Spot.Start", "Marker.Start"}));
  // An empty template handle is allowed and gives no object.
  EXPECT_EQ(engine.Instantiate(nullptr, Vec3{}, Quat{}), nullptr);
}

// A copy made in Start starts in the next frame's pass, so a template whose component copies
// the template when it starts grows one generation a frame instead of never ending a frame.
TEST_F(Templates, ACopyMadeInStartStartsTheNextFrame) {
  // A separate engine keeps the town's objects out of the counts.
  Engine e;
  Load(e, R"({"objects": [{"name": "Seed", "components": {"CoreProbe": {"logFrame": false, "prefab": "template:Self"}}}],
    "templates": [{"name": "Self", "components": {"CoreProbe": {"logFrame": false, "prefab": "template:Self"}}}]})");
  int copies = 0;
  auto copy = [&](CoreProbe& p) {
    if (copies++ < 50) p.engine().Instantiate(p.prefab);  // bounded, so a fault fails rather than hangs
  };
  hooks()["Seed.Start"] = copy;
  hooks()["Self.Start"] = copy;
  // In frame 1 Seed starts and makes the first copy, giving 2 objects. In frame 2 only that copy
  // starts and makes another, giving 3. If copies started in the same pass, the count would run up
  // to the bound in frame 1. The third copy has not started when the loop ends, so three starts
  // are expected.
  for (int frame = 1; frame <= 3; frame++) {
    e.Frame(kDt);
    EXPECT_EQ(copies, frame);
    EXPECT_EQ(e.objects().size(), static_cast<size_t>(frame) + 1);
  }
  EXPECT_EQ(Only(Take(), "Start"), (Events{"Seed.Start", "Self.Start", "Self.Start"}));
}

// The scene itself loads although Broken points at nothing: a template's references are looked up
// when it is copied. The failure is then logged and not thrown.
TEST_F(Templates, ATemplateThatCannotBeCopiedIsLoggedAndGivesNothing) {
  Engine e;
  Load(e, R"({"objects": [], "templates": [
    {"name": "Broken", "components": {"CoreProbe": {"target": "Nowhere/AtAll"}}}]})");
  size_t before = e.objects().size();
  EXPECT_EQ(e.Instantiate(e.FindTemplate("Broken"), Vec3{}, Quat{}), nullptr);
  ASSERT_FALSE(e.log().lines().empty());
  EXPECT_NE(e.log().lines().back().find("Nowhere/AtAll"), std::string::npos);
  // A frame passes before the count and events are compared, so anything the failed copy had left
  // waiting would show up.
  e.Frame(kDt);
  EXPECT_EQ(e.objects().size(), before);
  EXPECT_EQ(Take(), Events{});
}

using Finding = Templates;

// Results are compared as paths, with an empty text for no object. That tells apart objects that
// share a name and lets null be compared in the same way.
TEST_F(Finding, ByNameTagAndPath) {
  struct Case {
    const char* query;
    const char* byName;  // Engine::FindActiveByName: active objects only
    const char* byPath;  // Engine::FindByPath: any object, by its path from the scene root
  };
  // Hidden/Inside is not marked inactive itself, but its parent is, and that is enough to hide it
  // from the search by name. A slash at the front changes nothing in either search.
  const Case cases[] = {
      {"Road", "Road", "Road"},
      {"Hotel/Door", "Hotel/Door", "Hotel/Door"},
      {"Door", "Hotel/Door", nullptr},  // a bare name is not a path from the root
      {"Hotel/Back", nullptr, "Hotel/Back"},
      {"Hidden", nullptr, "Hidden"},
      {"Hidden/Inside", nullptr, "Hidden/Inside"},
      {"/Hotel/Door", "Hotel/Door", "Hotel/Door"},
      {"Hotel/Nope", nullptr, nullptr},
      {"Nope", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(ObjectPath(engine.FindActiveByName(c.query)), c.byName ? c.byName : "");
    EXPECT_EQ(ObjectPath(engine.FindByPath(c.query)), c.byPath ? c.byPath : "");
  }
}

TEST_F(Finding, ByTag) {
  struct Case {
    const char* tag;
    const char* first;
    size_t all;
  };
  // Each object of the town has a tag, so Untagged matches nothing.
  const Case cases[] = {
      {"Street", "Road", 1}, {"Door", "Hotel/Door", 1},  // Hotel/Back and Hidden/Inside are inactive
      {"Secret", nullptr, 0}, {"Nope", nullptr, 0},     {"Untagged", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(ObjectPath(engine.FindWithTag(c.tag)), c.first ? c.first : "");
    EXPECT_EQ(engine.FindGameObjectsWithTag(c.tag).size(), c.all);
  }
  // This brings the count from 1 to 2 and not to 3, since Inside stays under the inactive Hidden.
  engine.FindByPath("Hotel/Back")->SetActive(true);
  EXPECT_EQ(engine.FindGameObjectsWithTag("Door").size(), 2u);
}

TEST_F(Finding, ByType) {
  CoreMarker* first = engine.FindObjectOfType<CoreMarker>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 1);
  std::vector<int> ids;
  for (CoreMarker* m : engine.FindObjectsOfType<CoreMarker>()) ids.push_back(m->id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2}));  // id 3 is on an inactive object
  EXPECT_EQ(engine.FindObjectOfType<CoreProbeChild>(), nullptr);
  // A derived kind is found as its base.
  engine.FindActiveByName("Hotel")->AddComponent<CoreProbeChild>();
  // The two are Road's probe and the derived one just added to Hotel.
  EXPECT_EQ(engine.FindObjectsOfType<CoreProbe>().size(), 2u);
}

// Paths start below the object asked, and inactive children are found and counted. An empty path
// or an index past the end gives null.
TEST_F(Finding, ChildrenByPathFromAnObject) {
  Transform& hotel = engine.FindActiveByName("Hotel")->transform();
  EXPECT_EQ(hotel.Find("Door"), &engine.FindByPath("Hotel/Door")->transform());
  EXPECT_EQ(hotel.Find("Back"), &engine.FindByPath("Hotel/Back")->transform());
  EXPECT_EQ(hotel.Find("Door/Nope"), nullptr);
  EXPECT_EQ(hotel.Find(""), nullptr);
  EXPECT_EQ(hotel.childCount(), 2);
  EXPECT_EQ(hotel.GetChild(1)->gameObject().name(), "Back");
  EXPECT_EQ(hotel.GetChild(2), nullptr);
  EXPECT_EQ(engine.FindByPath("Hotel/Door")->transform().root(), &hotel);
  // Road, Hotel and Hidden: the roots include inactive objects.
  EXPECT_EQ(engine.rootObjects().size(), 3u);
  // The search upwards begins with the object itself, so it stops at Door's own marker 2 and does
  // not reach Hotel's marker 1.
  EXPECT_EQ(engine.FindByPath("Hotel/Door")->GetComponentInParent<CoreMarker>()->id, 2);
  EXPECT_EQ(engine.FindActiveByName("Hotel")->GetComponentInChildren<CoreProbe>(), nullptr);
  // The search downwards also begins with the object itself, which is why Hotel's marker 1 comes
  // before Door's.
  EXPECT_EQ(engine.FindActiveByName("Hotel")->GetComponentInChildren<CoreMarker>()->id, 1);
}

}  // namespace
}  // namespace fc::coretest
