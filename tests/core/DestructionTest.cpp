// Deferred destruction, and what references read afterwards.
#include "tests/core/CoreTestSupport.h"

namespace fc::coretest {
namespace {

// Two root objects, Parent and Other, with Child and Grandchild below Parent: four objects in all.
// Only Parent and Child log their frame callbacks, which keeps the Update lists short; the other
// two still log OnDisable and OnDestroy. Child carries a second component, so the tests can tell a
// component's end from its object's.
constexpr const char* kFamily = R"({"name": "Family", "objects": [
  {"name": "Parent", "components": {"CoreProbe": {}}, "children": [
    {"name": "Child", "components": {"CoreProbe": {}, "CoreMarker": {}}, "children": [
      {"name": "Grandchild", "components": {"CoreProbe": {"logFrame": false}}}]}]},
  {"name": "Other", "components": {"CoreProbe": {"logFrame": false}}}]})";

// Starts each test with the family loaded and one frame behind it. Awake and Start are over by
// then and their events are taken out of the shared log, so what a test takes afterwards comes
// from its own steps.
class Destruction : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine.time().fixedDeltaTime = 10;  // no fixed steps
    Load(engine, kFamily);
    engine.Frame(kDt);
    Take();
  }
  GameObject& object(const std::string& path) {
    GameObject* o = engine.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Engine engine;
};

// Destroy is called from inside Update, so the rest of that frame still runs with the target in
// place. LateUpdate sees both references set and destroying() already true; they read as missing
// once Frame returns. References to the object and to its component are checked separately, as
// each has its own target.
TEST_F(Destruction, AReferenceReadsMissingAfterTheEndOfTheFrameNotBefore) {
  Ref<GameObject> ref = &object("Other");
  Ref<CoreProbe> probe = object("Other").GetComponent<CoreProbe>();
  bool aliveInLateUpdate = false;
  hooks()["Parent.Update"] = [&](CoreProbe&) { engine.Destroy(engine.FindActiveByName("Other")); };
  hooks()["Parent.LateUpdate"] = [&](CoreProbe&) { aliveInLateUpdate = ref && probe && ref->destroying(); };
  engine.Frame(kDt);
  EXPECT_TRUE(aliveInLateUpdate);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probe);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(engine.FindActiveByName("Other"), nullptr);
  EXPECT_EQ(Only(Take(), "OnDestroy"), (Events{"Other.OnDestroy"}));
}

// However a reference came to be (copied, moved, assigned, kept in a list that grew, converted
// to a base class), it reads as missing once its target goes, and only then; references that
// went before their target leave the others as they were.
TEST_F(Destruction, EveryWayOfKeepingAReferenceReadsMissingWithItsTarget) {
  GameObject& other = object("Other");
  GameObject& parent = object("Parent");
  auto* probe = other.GetComponent<CoreProbe>();
  std::vector<Ref<GameObject>> objects;
  // Even places refer to Parent and odd ones to Other. Erasing places 3 to 8 takes out six,
  // leaving 34, and old place 9 becomes place 3. As an even number goes, the even and odd rule
  // still holds for the checks below.
  for (int i = 0; i < 40; i++) objects.push_back(i % 2 ? &other : &parent);  // the list moves as it grows
  objects.erase(objects.begin() + 3, objects.begin() + 9);
  Ref<GameObject> copied = objects[1];
  // Place 3 referred to Other, and the move leaves it empty at once, before anything is destroyed.
  Ref<GameObject> moved = std::move(objects[3]);
  Ref<GameObject> reassigned = &parent;
  // The two assignments go opposite ways: reassigned turns from Parent to Other and must go
  // missing with it, while movedInto turns from Other to Parent and must outlast the first
  // Destroy.
  reassigned = copied;
  Ref<GameObject> movedInto = &other;
  movedInto = Ref<GameObject>(&parent);
  auto inner = std::make_unique<Ref<CoreProbe>>(probe);
  Ref<Component> asBase = *inner;
  Ref<CoreProbe> copyOfCopy = *inner;
  inner.reset();  // went first: the others stay
  Ref<GameObject> empty;
  Ref<GameObject> copyOfEmpty = empty;
  Ref<GameObject>& sameReference = copied;
  copied = sameReference;

  engine.Destroy(&other);
  engine.Frame(kDt);
  for (size_t i = 0; i < objects.size(); i++)
    EXPECT_EQ(objects[i].get(), i == 3 ? nullptr : i % 2 ? nullptr : &parent) << i;
  EXPECT_FALSE(copied);
  EXPECT_FALSE(moved);
  EXPECT_FALSE(reassigned);
  EXPECT_FALSE(asBase);
  EXPECT_FALSE(copyOfCopy);
  EXPECT_FALSE(copyOfEmpty);
  EXPECT_EQ(movedInto.get(), &parent);

  copied = movedInto;  // a reference that read as missing can take a target again
  // These references to Parent go before Parent does. The two that are left, copied and movedInto,
  // must still read as missing afterwards.
  objects.clear();
  engine.Destroy(&parent);
  engine.Frame(kDt);
  EXPECT_FALSE(copied);
  EXPECT_FALSE(movedInto);
}

// Outside a frame Destroy only marks the object: the reference still reads it and no callback has
// run. The next Frame does the rest.
TEST_F(Destruction, DestroyingBetweenFramesTakesEffectAtTheEndOfTheNextFrame) {
  Ref<GameObject> ref = &object("Other");
  engine.Destroy(ref.get());
  EXPECT_TRUE(ref);
  EXPECT_EQ(Take(), Events{});
  engine.Frame(kDt);
  EXPECT_FALSE(ref);
}

TEST_F(Destruction, DestroyingAParentTakesItsChildren) {
  Ref<GameObject> child = &object("Parent/Child");
  Ref<GameObject> grandchild = &object("Parent/Child/Grandchild");
  Ref<CoreMarker> marker = child->GetComponent<CoreMarker>();
  engine.Destroy(&object("Parent"));
  // The mark reaches all descendants inside Destroy itself, before any frame runs; only the
  // removal waits for the end of the frame.
  EXPECT_TRUE(child->destroying());
  EXPECT_TRUE(grandchild->destroying());
  engine.Frame(kDt);
  EXPECT_FALSE(child);
  EXPECT_FALSE(grandchild);
  EXPECT_FALSE(marker);
  EXPECT_EQ(engine.FindByPath("Parent"), nullptr);
  Events all = Take();
  // Parents end before their children, and the components of one object end in the order they were
  // declared: Child's probe, then its marker.
  EXPECT_EQ(Only(all, "OnDestroy"), (Events{"Parent.OnDestroy", "Child.OnDestroy", "Child.Marker.OnDestroy",
                                            "Grandchild.OnDestroy"}));
  // Three entries against four above, because the marker logs OnDestroy but no OnDisable.
  EXPECT_EQ(Only(all, "OnDisable"), (Events{"Parent.OnDisable", "Child.OnDisable", "Grandchild.OnDisable"}));
  EXPECT_EQ(engine.objects().size(), 1u);
}

TEST_F(Destruction, DestroyingAChildLeavesTheParent) {
  GameObject& parent = object("Parent");
  engine.Destroy(&object("Parent/Child"));
  // A dying child still counts as a child until the end of the frame, so code that walks the
  // children meanwhile can meet it.
  EXPECT_EQ(parent.transform().childCount(), 1);
  engine.Frame(kDt);
  EXPECT_EQ(parent.transform().childCount(), 0);
  EXPECT_EQ(engine.FindByPath("Parent/Child"), nullptr);
  // Parent and Other are left: Grandchild went along with Child.
  EXPECT_EQ(engine.objects().size(), 2u);
  EXPECT_EQ(Only(Take(), "Update"), (Events{"Parent.Update", "Child.Update"}));  // its last frame still ran
  engine.Frame(kDt);
  EXPECT_EQ(Only(Take(), "Update"), (Events{"Parent.Update"}));
}

// Destroy on a component ends that component alone. The marker on the same object keeps its
// reference, and the second Destroy adds no second OnDestroy to the log.
TEST_F(Destruction, DestroyingAComponentAloneKeepsItsObject) {
  GameObject& child = object("Parent/Child");
  Ref<CoreProbe> probe = child.GetComponent<CoreProbe>();
  Ref<CoreMarker> marker = child.GetComponent<CoreMarker>();
  engine.Destroy(probe.get());
  engine.Destroy(probe.get());  // twice is harmless
  EXPECT_TRUE(probe);
  engine.Frame(kDt);
  EXPECT_FALSE(probe);
  EXPECT_TRUE(marker);
  EXPECT_EQ(child.GetComponent<CoreProbe>(), nullptr);
  EXPECT_EQ(child.components().size(), 1u);
  Events all = Take();
  EXPECT_EQ(Only(all, "OnDestroy"), (Events{"Child.OnDestroy"}));
  EXPECT_EQ(Only(all, "OnDisable"), (Events{"Child.OnDisable"}));
  engine.Frame(kDt);
  // Child is still in the scene, but the probe that logged its Update is gone.
  EXPECT_EQ(Only(Take(), "Update"), (Events{"Parent.Update"}));
}

// OnDestroy runs during the clean-up at the end of the frame, so a Destroy made there adds work to
// a clean-up already under way. That work must be finished before Frame returns, not left for the
// next frame.
TEST_F(Destruction, WhatOnDestroyDestroysGoesInTheSameFrame) {
  hooks()["Parent.OnDestroy"] = [&](CoreProbe&) { engine.Destroy(engine.FindActiveByName("Other")); };
  Ref<GameObject> other = &object("Other");
  engine.Destroy(&object("Parent"));
  engine.Frame(kDt);
  EXPECT_FALSE(other);
  EXPECT_TRUE(engine.objects().empty());
}

// The object leaves the engine like any other, yet the log stays empty: a component that never had
// its Awake gets no closing callbacks either. The log is shared between engines, but the fixture's
// own engine runs no frame here and so adds nothing.
TEST_F(Destruction, ObjectsThatWereNeverActiveGetNoOnDestroy) {
  Engine e;
  Load(e, R"({"objects": [{"name": "Sleeper", "active": false, "components": {"CoreProbe": {}}}]})");
  e.Destroy(e.FindByPath("Sleeper"));
  e.Frame(kDt);
  EXPECT_EQ(Take(), Events{});
  EXPECT_TRUE(e.objects().empty());
}

TEST_F(Destruction, PendingCallsOfADestroyedObjectEndWithItEvenWhenTheSceneGoesTooInTheSameFrame) {
  engine.RegisterScene("Next", Json::parse(R"({"objects": []})"));
  CoreProbe* other = object("Other").GetComponent<CoreProbe>();
  other->Invoke("Hit", 5);
  other->InvokeRepeating("Hit", 5, 1);
  // The lambda is a temporary that dies with this statement while the coroutine lives on. It
  // therefore captures nothing and gets the component as an argument, which the coroutine keeps in
  // its own frame.
  other->StartCoroutine([](Component&) -> Task { co_await WaitForSeconds(5); }(*other));
  // Both asked for during a frame: the object goes, then the scene, at the end of that frame.
  hooks()["Parent.Update"] = [&](CoreProbe&) {
    engine.Destroy(engine.FindActiveByName("Other"));
    engine.LoadScene("Next");
  };
  engine.Frame(kDt);
  // Other comes first although it stands last in the scene, because its own destruction is carried
  // out before the unload of the rest.
  EXPECT_EQ(Only(Take(), "OnDestroy"), (Events{"Other.OnDestroy", "Parent.OnDestroy", "Child.OnDestroy",
                                               "Child.Marker.OnDestroy", "Grandchild.OnDestroy"}));
  engine.Frame(kDt);
  EXPECT_EQ(engine.sceneName(), "Next");
  EXPECT_TRUE(engine.objects().empty());
}

// The two searches differ on purpose during the last frame of an object: the path search skips it
// as soon as it is marked, the name search returns it until it is removed.
TEST_F(Destruction, DestroyedObjectsAreNotFoundByPathButStillByNameUntilTheEndOfTheFrame) {
  engine.Destroy(&object("Other"));
  EXPECT_EQ(engine.FindByPath("Other"), nullptr);  // scene references never point at a dying object
  EXPECT_NE(engine.FindActiveByName("Other"), nullptr);
  engine.Frame(kDt);
  EXPECT_EQ(engine.FindActiveByName("Other"), nullptr);
}

// The engine going away at exit tears the scene down in the order of an unload, objects kept
// across scenes included, so that no component is freed without its OnDisable and OnDestroy.
TEST(EngineTeardown, TearsTheSceneDownInTheOrderOfAnUnload) {
  ResetProbes();
  // Keeps only the closing callbacks, in the order they came, so the two runs can be compared
  // whatever else they logged.
  auto endings = [](const Events& all) {
    Events out;
    for (const auto& e : all)
      if (e.ends_with(".OnDisable") || e.ends_with(".OnDestroy")) out.push_back(e);
    return out;
  };
  Events unloaded;
  {
    Engine engine;
    engine.RegisterScene("Empty", Json::parse(R"({"objects": []})"));
    Load(engine, kFamily);
    engine.Frame(1.0 / 60);
    Take();
    // The request is carried out at the end of the next frame, which is where the closing
    // callbacks of the family are logged.
    engine.LoadScene("Empty");
    engine.Frame(1.0 / 60);
    unloaded = endings(Take());
  }
  // If the unload had logged nothing, the comparison at the end would say nothing about the
  // family's order.
  ASSERT_FALSE(Only(unloaded, "OnDestroy").empty());
  {
    Engine engine;
    Load(engine, kFamily);
    engine.Frame(1.0 / 60);
    engine.DontDestroyOnLoad(engine.FindByPath("Other"));
    // Made after the scene was loaded, so its marker must come last, as the one addition to the
    // order of the unload.
    GameObject* late = engine.CreateObject("Late");
    late->AddComponent<CoreMarker>();
    // Empties the log just before the engine goes out of scope, so that what is taken below was
    // logged by its destructor alone.
    Take();
  }
  Events atExit = endings(Take());
  Events expected = unloaded;
  expected.insert(expected.end(), {"Late.Marker.OnDestroy"});
  EXPECT_EQ(atExit, expected);
  ResetProbes();
}

}  // namespace
}  // namespace fc::coretest
