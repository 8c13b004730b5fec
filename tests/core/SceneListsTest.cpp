// Finding components by type and objects by tag: the engine's lists by class and by tag give
// what a walk over every object of the scene would, in the same order, through every change of
// the scene and inside callbacks.
#include "tests/core/CoreTestSupport.h"

namespace fc::coretest {
namespace {

// The scene holds six markers, and two of them start outside the lists for different reasons: 4
// because its object B2 is inactive, 5 because the component itself is disabled. The lookup
// therefore starts as 1, 2, 3, 6, with B1's marker straight after its parent's and before D's. The
// tests below count on these ids and on this order.
constexpr const char* kYard = R"({"name": "Yard", "objects": [
  {"name": "A", "tag": "Door", "components": {"CoreProbe": {"logFrame": false}, "CoreMarker": {"id": 1}}},
  {"name": "B", "tag": "Hall", "components": {"CoreMarker": {"id": 2}}, "children": [
    {"name": "B1", "tag": "Door", "components": {"CoreProbeChild": {"logFrame": false}, "CoreMarker": {"id": 3}}},
    {"name": "B2", "tag": "Door", "active": false, "components": {"CoreMarker": {"id": 4}}}]},
  {"name": "C", "components": {"CoreMarker": {"id": 5, "enabled": false}}},
  {"name": "D", "tag": "Door", "components": {"CoreProbe": {"logFrame": false}, "CoreMarker": {"id": 6}}}]})";

// Every enabled component of that type on an active object, objects in the order they were
// made, each object's components in order.
template <class T>
std::vector<T*> Scanned(const Engine& engine) {
  std::vector<T*> out;
  // engine.objects() also yields inactive objects, so the scan has to filter by activity itself.
  // It uses no lookup of the engine, which is what makes it an independent yardstick.
  for (const auto& o : engine.objects())
    if (o->activeInHierarchy())
      for (const auto& c : o->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) out.push_back(t);
  return out;
}

// Puts one type through four lookups, the whole list, the first match, the typed visitor and the
// visitor by class info, and holds them all against a single scan. Comparing pointers in vectors
// checks order and duplicates as well as membership.
template <class T>
void ExpectAsScanned(const Engine& engine) {
  SCOPED_TRACE(T::StaticClass().name);
  const std::vector<T*> scanned = Scanned<T>(engine);
  EXPECT_EQ(engine.FindObjectsOfType<T>(), scanned);
  // With nothing to find, the single lookup must give null; otherwise it must give the first of
  // the list, not just any match.
  EXPECT_EQ(engine.FindObjectOfType<T>(), scanned.empty() ? nullptr : scanned.front());
  std::vector<T*> visited;
  engine.ForEachObjectOfType<T>([&](T& t) { visited.push_back(&t); });
  EXPECT_EQ(visited, scanned);
  std::vector<Component*> byInfo;
  engine.ForEachComponentOfType(T::StaticClass(), [&](Component& c) { byInfo.push_back(&c); });
  // The scan's pointers are converted to Component* because vectors compare only when their
  // element types agree.
  EXPECT_EQ(byInfo, std::vector<Component*>(scanned.begin(), scanned.end()));
}

void ExpectAllAsScanned(const Engine& engine) {
  ExpectAsScanned<CoreMarker>(engine);
  ExpectAsScanned<CoreProbe>(engine);  // CoreProbeChild's too
  ExpectAsScanned<CoreProbeChild>(engine);
  // "Nope" is on no object, so it covers the empty list and the null result. The loop variable is
  // a std::string, so the tags are compared as text and not as pointers.
  for (const std::string tag : {"Door", "Hall", "Untagged", "Nope"}) {
    SCOPED_TRACE(tag);
    std::vector<GameObject*> scanned;
    for (const auto& o : engine.objects())
      if (o->activeInHierarchy() && o->tag() == tag) scanned.push_back(o.get());
    EXPECT_EQ(engine.FindGameObjectsWithTag(tag), scanned);
    EXPECT_EQ(engine.FindWithTag(tag), scanned.empty() ? nullptr : scanned.front());
  }
}

std::vector<int> MarkerIds(const Engine& engine) {
  std::vector<int> ids;
  for (const CoreMarker* m : engine.FindObjectsOfType<CoreMarker>()) ids.push_back(m->id);
  return ids;
}

// Dereferences the result unchecked, so the path must name an existing object at that step; an
// inactive one will do.
GameObject& At(Engine& engine, const char* path) { return *engine.FindByPath(path); }
// Gives the object's first marker. Once A also carries marker 7, this still means marker 1.
CoreMarker& Marker(Engine& engine, const char* path) { return *At(engine, path).GetComponent<CoreMarker>(); }
void AddMarker(GameObject& o, int id) { o.AddComponent<CoreMarker>()->id = id; }

class SceneLists : public CoreTest {
 protected:
  Engine engine;
};

TEST_F(SceneLists, TheListsFollowEveryChangeAsAFullScanWould) {
  engine.RegisterScene("Lot", Json::parse(R"({"name": "Lot", "objects": [
    {"name": "L", "components": {"CoreMarker": {"id": 20}}}]})"));
  Load(engine, kYard);
  // The steps run on one engine and build on each other, so the ids are the state after all steps
  // so far. Inserting or moving a step changes what the later ones must expect.
  struct Step {
    const char* what;
    std::function<void(Engine&)> act;
    std::vector<int> ids;
  };
  const double dt = kDt;
  const Step steps[] = {
      {"as loaded", [](Engine&) {}, {1, 2, 3, 6}},
      {"a component disabled", [](Engine& e) { Marker(e, "A").setEnabled(false); }, {2, 3, 6}},
      {"and enabled again", [](Engine& e) { Marker(e, "A").setEnabled(true); }, {1, 2, 3, 6}},
      {"an object deactivated", [](Engine& e) { At(e, "B/B1").SetActive(false); }, {1, 2, 6}},
      {"its parent deactivated, it activated under it",
       [](Engine& e) {
         // With B already inactive, activating B1 changes only its own flag, and marker 3 stays
         // out. The next step activates B alone, and both 2 and 3 return, while 4 waits for B2's
         // own flag.
         At(e, "B").SetActive(false);
         At(e, "B/B1").SetActive(true);
       },
       {1, 6}},
      {"the parent activated", [](Engine& e) { At(e, "B").SetActive(true); }, {1, 2, 3, 6}},
      {"an inactive child activated", [](Engine& e) { At(e, "B/B2").SetActive(true); }, {1, 2, 3, 4, 6}},
      {"a component added to the first object", [](Engine& e) { AddMarker(At(e, "A"), 7); }, {1, 7, 2, 3, 4, 6}},
      {"a disabled component enabled", [](Engine& e) { Marker(e, "C").setEnabled(true); }, {1, 7, 2, 3, 4, 5, 6}},
      {"an object made", [](Engine& e) { AddMarker(*e.CreateObject("E"), 8); }, {1, 7, 2, 3, 4, 5, 6, 8}},
      {"tagged, and an early one retagged",
       [](Engine& e) {
         // Retagging leaves the marker ids alone but changes the tag lists. "Hall" must now read
         // A, B, E: A takes its place by age, although it was tagged last.
         At(e, "E").setTag("Hall");
         At(e, "A").setTag("Hall");
       },
       {1, 7, 2, 3, 4, 5, 6, 8}},
      {"moved under an inactive parent",
       [](Engine& e) {
         // Deactivating B2 takes out 4, and moving E beneath it takes out 8 without touching E's
         // own flag. When E moves out again, 8 returns at the end and 4 does not.
         At(e, "B/B2").SetActive(false);
         At(e, "E").transform().SetParent(&At(e, "B/B2").transform());
       },
       {1, 7, 2, 3, 5, 6}},
      {"moved out again, in the order it was made",
       [](Engine& e) { At(e, "B/B2/E").transform().SetParent(nullptr); }, {1, 7, 2, 3, 5, 6, 8}},
      {"an object destroyed: found to the end of the frame", [](Engine& e) { e.Destroy(&At(e, "B")); },
       {1, 7, 2, 3, 5, 6, 8}},
      {"and gone after it", [dt](Engine& e) { e.Frame(dt); }, {1, 7, 5, 6, 8}},
      {"a component destroyed on its own",
       [dt](Engine& e) {
         // Destroys the component and not the object: marker 1 goes once the frame has run, and A
         // stays in the scene with marker 7.
         e.Destroy(&Marker(e, "A"));
         e.Frame(dt);
       },
       {7, 5, 6, 8}},
      {"another scene, one object kept across",
       [dt](Engine& e) {
         // E must be marked before the load, or it would go with the old scene. It then comes
         // ahead of the new scene's objects, hence 8 before 20.
         e.DontDestroyOnLoad(&At(e, "E"));
         e.LoadScene("Lot");
         e.Frame(dt);
         e.Frame(dt);
       },
       {8, 20}},
      {"the kept object destroyed",
       [dt](Engine& e) {
         e.Destroy(&At(e, "E"));
         e.Frame(dt);
       },
       {20}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(engine);
    EXPECT_EQ(MarkerIds(engine), step.ids);
    ExpectAllAsScanned(engine);
  }
  // L's JSON gives no tag, and L is the only object left, so it must be the one found under
  // "Untagged".
  EXPECT_EQ(engine.FindWithTag("Untagged"), engine.FindByPath("L"));
}

TEST_F(SceneLists, CallbacksFindTheSceneAsItIsAtThatMoment) {
  // Records which hooks ran. Without the comparison at the end, a hook that was never called would
  // skip its expectations and the test would still pass.
  std::vector<std::string> ran;
  // Every object of a scene is active before the first Awake: D's marker is found before D wakes.
  hooks()["A.Awake"] = [&](CoreProbe& a) {
    ran.push_back("A.Awake");
    EXPECT_EQ(MarkerIds(a.engine()), (std::vector<int>{1, 2, 3, 6}));
    // The marker is found straight away, in the middle of the callback, and stands by its object's
    // place: 9 follows A's 1 and precedes B's 2.
    AddMarker(a.gameObject(), 9);
    EXPECT_EQ(MarkerIds(a.engine()), (std::vector<int>{1, 9, 2, 3, 6}));
    ExpectAllAsScanned(a.engine());
  };
  hooks()["D.Start"] = [&](CoreProbe& d) {
    ran.push_back("D.Start");
    AddMarker(*d.engine().CreateObject("F"), 10);
    EXPECT_EQ(MarkerIds(d.engine()), (std::vector<int>{1, 9, 2, 3, 6, 10}));
    ExpectAllAsScanned(d.engine());
  };
  // As its parent goes inactive, B1's later component has left the lists before B1's first
  // component hears of it.
  hooks()["B1.OnDisable"] = [&](CoreProbe& b1) {
    ran.push_back("B1.OnDisable");
    EXPECT_EQ(MarkerIds(b1.engine()), (std::vector<int>{1, 9, 6, 10}));
    ExpectAllAsScanned(b1.engine());
  };
  // Destroyed components are found, as a scan finds them, until they leave their objects.
  hooks()["D.OnDestroy"] = [&](CoreProbe& d) {
    ran.push_back("D.OnDestroy");
    // No ids are fixed here, only agreement with the scan at this moment.
    ExpectAllAsScanned(d.engine());
  };
  // The hooks are in place before the scene loads, so the earliest callbacks cannot slip past
  // them.
  Load(engine, kYard);
  engine.Frame(kDt);
  engine.FindByPath("B")->SetActive(false);
  engine.Destroy(engine.FindByPath("A"));
  engine.Destroy(engine.FindByPath("D"));
  engine.Frame(kDt);
  EXPECT_EQ(ran, (std::vector<std::string>{"A.Awake", "D.Start", "B1.OnDisable", "D.OnDestroy"}));
  // Markers 1, 9 and 6 went with A and D, 2, 3 and 4 sit under the inactive B, and 5 is disabled,
  // which leaves F's 10.
  EXPECT_EQ(MarkerIds(engine), (std::vector<int>{10}));
  ExpectAllAsScanned(engine);
}

}  // namespace
}  // namespace fc::coretest
