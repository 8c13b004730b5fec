// The scene loader: what it sets, and the SceneError it gives for a bad file.
#include <filesystem>
#include <fstream>

#include "tests/core/CoreTestSupport.h"

namespace fc::coretest {
namespace {

using SceneLoader = CoreTest;

TEST_F(SceneLoader, SetsObjectsAndEveryKindOfField) {
  Engine engine;
  // A's references point forward to B and B/C, which stand later in the file, so a reference
  // cannot be tied to the order in which objects are read.
  Load(engine, R"({"name": "Loaded", "objects": [
    {"name": "A", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": {"CoreProbe": {"speed": 2.5, "count": 4, "label": "hi", "logFrame": false, "target": "B",
                                  "peer": "B/C", "prefab": "template:T", "values": [1, 2.5], "offset": [0, 1, 0],
                                  "tint": [1, 0, 0, 0.5]}},
     "children": []},
    {"name": "B", "active": false, "children": [{"name": "C", "components": {"CoreProbe": {"target": null}}}]}],
    "templates": [{"name": "T"}]})");
  EXPECT_EQ(engine.sceneName(), "Loaded");
  GameObject* a = engine.FindByPath("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag(), "Player");
  EXPECT_EQ(a->layer(), 3);
  EXPECT_EQ(a->transform().localPosition(), (Vec3{1, 2, 3}));
  EXPECT_NEAR(a->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(a->transform().localScale(), (Vec3{2, 2, 2}));
  auto* p = a->GetComponent<CoreProbe>();
  // An ASSERT and not an EXPECT, because the lines below dereference the pointer.
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->count, 4);
  EXPECT_EQ(p->label, "hi");
  EXPECT_FALSE(p->logFrame);
  EXPECT_EQ(p->target.get(), engine.FindByPath("B"));  // inactive objects are found by path
  // The text is the path of an object, but the field receives the CoreProbe on that object.
  EXPECT_EQ(p->peer.get(), engine.FindByPath("B/C")->GetComponent<CoreProbe>());
  ASSERT_NE(p->prefab, nullptr);
  EXPECT_EQ(p->prefab->name, "T");
  EXPECT_EQ(p->values, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(p->offset, (Vec3{0, 1, 0}));
  EXPECT_EQ(p->tint, (Color{1, 0, 0, 0.5f}));
  EXPECT_FALSE(engine.FindByPath("B")->activeSelf());
  EXPECT_EQ(engine.FindByPath("B/C")->GetComponent<CoreProbe>()->target.get(), nullptr);
  // A, B and C make three. The template T can be reached through the prefab field but is not an
  // object of the scene.
  EXPECT_EQ(engine.objects().size(), 3u);
}

// A component's value may be one field object or a list of them. The markers use the list and the
// probe the single form, both on the same object.
TEST_F(SceneLoader, SeveralComponentsOfOneKindAreAListOfFieldObjects) {
  Engine engine;
  Load(engine, R"({"objects": [{"name": "A", "components": {
    "CoreMarker": [{"id": 1}, {"id": 2, "enabled": false}, {}],
    "CoreProbe": {"count": 9}}}]})");
  GameObject* a = engine.FindByPath("A");
  std::vector<CoreMarker*> markers = a->GetComponents<CoreMarker>();
  // Stops the test here if the count is off, since the indexing below would run past the end.
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_EQ(markers[0]->id, 1);
  EXPECT_EQ(markers[1]->id, 2);
  EXPECT_TRUE(markers[0]->enabled());
  EXPECT_FALSE(markers[1]->enabled());
  // The empty field object still makes a component, one that keeps its default id of 0.
  EXPECT_EQ(markers[2]->id, 0);
  EXPECT_EQ(a->GetComponent<CoreProbe>()->count, 9);
  // Three markers and one probe: components() holds just what the JSON listed, with no entry for
  // the transform.
  EXPECT_EQ(a->components().size(), 4u);
}

// Where objects share a name, a reference finds the object the engine's walk finds: of the
// roots of that name, in order, the first that has the rest of the path, and at each level
// below it the first child of the name; the objects kept from the last scene come first.
TEST_F(SceneLoader, AReferenceToASharedNameFindsTheFirstInTheScenesOrder) {
  Engine engine;
  Load(engine, R"({"objects": [{"name": "Keep", "children": [{"name": "X"}]}]})", "first.json");
  // Keep and its child X survive the second load, which brings a Keep of its own. That gives two
  // roots of one name, one from each scene.
  engine.DontDestroyOnLoad(engine.FindByPath("Keep"));
  struct Case {
    const char* path;
    std::vector<size_t> at;  // the root's place among the roots after the load, then a child's at each level
  };
  // The roots after the load are 0 the kept Keep, 1 the first A, 2 the second A and 3 the new
  // Keep. "A/B/C" gives {2, 0, 0}: the first B under the first A has no C, so the search moves to
  // the next A and does not try the second B. "Keep/Y" gives {3, 1}, because the kept Keep has
  // only X. A leading slash changes nothing.
  const Case cases[] = {
      {"A", {1}},       {"/A", {1}},         {"A/B", {1, 0}},     {"A/B/C", {2, 0, 0}},
      {"A/D", {2, 1}},  {"Keep", {0}},       {"Keep/X", {0, 0}},  {"Keep/Y", {3, 1}},
  };
  Json scene = Json::parse(R"({"objects": [
    {"name": "A", "children": [{"name": "B"}, {"name": "B", "children": [{"name": "C"}]}]},
    {"name": "A", "children": [{"name": "B", "children": [{"name": "C"}]}, {"name": "D"}]},
    {"name": "Keep", "children": [{"name": "X"}, {"name": "Y"}]}]})");
  // Appends one probe object for each case, in the order of the table, so the path is resolved by
  // the loader itself and not by a lookup made afterwards.
  for (const Case& c : cases)
    scene["objects"].push_back({{"name", "Probe"}, {"components", {{"CoreProbe", {{"target", c.path}, {"logFrame", false}}}}}});
  engine.LoadSceneNow(scene, "second.json");
  const std::vector<GameObject*> roots = engine.rootObjects();
  for (size_t i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(cases[i].path);
    // The first index picks the root and the remaining ones step down through the children, so the
    // expected object is reached by position and never by name.
    GameObject* expected = roots[cases[i].at[0]];
    for (size_t level = 1; level < cases[i].at.size(); level++)
      expected = &expected->transform().children()[cases[i].at[level]]->gameObject();
    // Four roots come before the probes, the kept one and the three written out in the JSON, so
    // the probe of case i is root 4 + i.
    EXPECT_EQ(roots[4 + i]->GetComponent<CoreProbe>()->target.get(), expected);
  }
  // The first A's first B has no C, and that is where the walk looks.
  EXPECT_THROW(engine.LoadSceneNow(Json::parse(R"({"objects": [
    {"name": "A", "children": [{"name": "B"}, {"name": "B", "children": [{"name": "C"}]}]},
    {"name": "Probe", "components": {"CoreProbe": {"target": "A/B/C"}}}]})"), "third.json"), SceneError);
}

TEST_F(SceneLoader, EnvironmentIsReadAndEachSceneStartsFromTheDefaults) {
  Engine engine;
  Load(engine, R"({"objects": [], "environment": {"skyColor": [0, 0, 0, 1], "ambientIntensity": 0.25,
    "skyMaterial": "Night", "lightColor": [0.5, 0.5, 1, 1], "lightDirection": [0, -1, 0],
    "fogStartDistance": 40, "fogEndDistance": 500}})");
  const RenderSettings& env = engine.renderSettings();
  EXPECT_EQ(env.skyColor, (Color{0, 0, 0, 1}));
  EXPECT_FLOAT_EQ(env.ambientIntensity, 0.25f);
  EXPECT_EQ(env.skyMaterial, "Night");
  EXPECT_EQ(env.lightColor, (Color{0.5f, 0.5f, 1, 1}));
  EXPECT_EQ(env.lightDirection, (Vec3{0, -1, 0}));
  EXPECT_FLOAT_EQ(env.fogStartDistance, 40);
  EXPECT_FLOAT_EQ(env.fogEndDistance, 500);
  // The second scene sets only skyMaterial. Anything carried over from the first would show:
  // fogEndDistance, for one, has to fall from 500 back to 0.
  Load(engine, R"({"objects": [], "environment": {"skyMaterial": "Day"}})");
  EXPECT_EQ(engine.renderSettings().skyMaterial, "Day");
  // Compares with a freshly made RenderSettings and not with a literal, so the test still holds if
  // the default colour or intensity is changed.
  EXPECT_EQ(engine.renderSettings().skyColor, RenderSettings{}.skyColor);
  EXPECT_FLOAT_EQ(engine.renderSettings().ambientIntensity, RenderSettings{}.ambientIntensity);
  EXPECT_FLOAT_EQ(engine.renderSettings().fogEndDistance, 0);
}

TEST_F(SceneLoader, TheSceneIsNamedByItsFileWhenItHasNoName) {
  Engine engine;
  // The folders and the extension are both dropped: "some/folder/Harbour.json" becomes "Harbour".
  Load(engine, R"({"objects": []})", "some/folder/Harbour.json");
  EXPECT_EQ(engine.sceneName(), "Harbour");
}

struct BadScene {
  // Also the source of the generated test name, so it must stay unique once its punctuation and
  // spaces have become underscores.
  const char* what;
  const char* scene;
  std::vector<std::string> message;  // pieces the error names, in any order
};

// Keep the object at the root named "A" in a new case, since the test looks for leftovers by that
// name. Some values sit at a particular edge. The layer 4294967296 is 2^32 and would turn into a
// valid 0 if cut to 32 bits, so it must be refused before it is narrowed. The scale 1e39 fits a
// double but exceeds the largest float, about 3.4e38. The values 10.5 and -1 lie on either side of
// the declared range 0 to 10.
const BadScene kBadScenes[] = {
    {"unknown component", R"({"objects": [{"name": "A", "components": {"NoSuchThing": {}}}]})",
     {"bad.json", "objects[0]", "A", "unknown component \"NoSuchThing\""}},
    {"unknown field", R"({"objects": [{"name": "A", "components": {"CoreProbe": {"nope": 1}}}]})",
     {"bad.json", "A.CoreProbe", "unknown field \"nope\""}},
    {"wrong type: text for a number", R"({"objects": [{"name": "A", "components": {"CoreProbe": {"speed": "fast"}}}]})",
     {"bad.json", "A.CoreProbe.speed", "expected a number"}},
    {"wrong type: fraction for a whole number",
     R"({"objects": [{"name": "A", "components": {"CoreProbe": {"count": 1.5}}}]})",
     {"bad.json", "A.CoreProbe.count", "expected a whole number"}},
    {"wrong type: number for a text", R"({"objects": [{"name": "A", "components": {"CoreProbe": {"label": 3}}}]})",
     {"A.CoreProbe.label", "expected a text"}},
    {"wrong type: number for a boolean",
     R"({"objects": [{"name": "A", "components": {"CoreProbe": {"logFrame": 1}}}]})",
     {"A.CoreProbe.logFrame", "expected true or false"}},
    {"wrong type: short vector", R"({"objects": [{"name": "A", "components": {"CoreProbe": {"offset": [1, 2]}}}]})",
     {"A.CoreProbe.offset", "expected [x, y, z]"}},
    {"wrong type: colour of three", R"({"objects": [{"name": "A", "components": {"CoreProbe": {"tint": [1, 1, 1]}}}]})",
     {"A.CoreProbe.tint", "expected [r, g, b, a]"}},
    {"wrong type: list item", R"({"objects": [{"name": "A", "components": {"CoreProbe": {"values": [1, "x"]}}}]})",
     {"A.CoreProbe.values", "item 1", "expected a number"}},
    {"wrong type: not a list", R"({"objects": [{"name": "A", "components": {"CoreProbe": {"values": 1}}}]})",
     {"A.CoreProbe.values", "expected a list"}},
    {"bad reference: no such object",
     R"({"objects": [{"name": "A", "components": {"CoreProbe": {"target": "Missing/Thing"}}}]})",
     {"bad.json", "A.CoreProbe.target", "no object \"Missing/Thing\""}},
    {"bad reference: not a path", R"({"objects": [{"name": "A", "components": {"CoreProbe": {"target": 5}}}]})",
     {"A.CoreProbe.target", "expected the path of an object or null"}},
    {"bad reference: object without the component",
     R"({"objects": [{"name": "A", "components": {"CoreProbe": {"peer": "B"}}}, {"name": "B"}]})",
     {"A.CoreProbe.peer", "object \"B\" has no CoreProbe"}},
    {"bad reference: no such template",
     R"({"objects": [{"name": "A", "components": {"CoreProbe": {"prefab": "template:Nope"}}}]})",
     {"A.CoreProbe.prefab", "no template \"Nope\""}},
    {"bad reference: template without its prefix",
     R"({"objects": [{"name": "A", "components": {"CoreProbe": {"prefab": "Spot"}}}], "templates": [{"name": "Spot"}]})",
     {"A.CoreProbe.prefab", "expected \"template:NAME\""}},
    {"read-only field", R"({"objects": [{"name": "A", "components": {"CoreProbe": {"hits": 3}}}]})",
     {"A.CoreProbe.hits", "read-only"}},
    {"enabled not a boolean", R"({"objects": [{"name": "A", "components": {"CoreProbe": {"enabled": 1}}}]})",
     {"A.CoreProbe.enabled", "expected true or false"}},
    {"fields not an object", R"({"objects": [{"name": "A", "components": {"CoreProbe": 5}}]})",
     {"A.CoreProbe", "fields must be a JSON object"}},
    {"components not an object", R"({"objects": [{"name": "A", "components": ["CoreProbe"]}]})",
     {"objects[0]", "\"components\" must be an object"}},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": "red"}]})",
     {"bad.json", "objects[0]", "unknown object key \"colour\""}},
    {"unknown scene key", R"({"objects": [], "extra": 1})", {"bad.json", "unknown scene key \"extra\""}},
    {"objects not a list", R"({"objects": {"A": {}}})", {"bad.json", "\"objects\" must be a list"}},
    {"children not a list", R"({"objects": [{"name": "A", "children": {}}]})",
     {"objects[0]", "\"children\" must be a list"}},
    {"error in a child", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": {"Nope": {}}}]}]})",
     {"objects[0].children[0]", "unknown component \"Nope\""}},
    {"error in a child's field",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": {"CoreProbe": {"speed": []}}}]}]})",
     {"A/B.CoreProbe.speed", "expected a number"}},
    // An object's own keys: the message names the key.
    {"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})", {"objects[0].layer: must be 0 to 31"}},
    {"layer that wraps", R"({"objects": [{"name": "A", "layer": 4294967296}]})",
     {"objects[0].layer: expected a whole number from"}},
    {"position of two", R"({"objects": [{"name": "A", "position": [1, 2]}]})", {"objects[0].position: expected [x, y, z]"}},
    {"rotation of text", R"({"objects": [{"name": "A", "rotation": "up"}]})", {"objects[0].rotation: expected"}},
    {"scale too big for a float", R"({"objects": [{"name": "A", "scale": [1, 1e39, 1]}]})", {"objects[0].scale:"}},
    {"object name not a text", R"({"objects": [{"name": 7}]})", {"objects[0].name: expected a text"}},
    {"tag not a text", R"({"objects": [{"name": "A", "tag": []}]})", {"objects[0].tag: expected a text"}},
    {"active not a boolean", R"({"objects": [{"name": "A", "active": "yes"}]})",
     {"objects[0].active: expected true or false"}},
    {"key of a child", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"scale": 2}]}]})",
     {"objects[0].children[1].scale: expected [x, y, z]"}},
    {"scene name not a text", R"({"name": 5, "objects": []})", {"bad.json", "\"name\""}},
    {"template without a name", R"({"objects": [], "templates": [{"components": {}}]})",
     {"bad.json", "template", "\"name\""}},
    {"environment value", R"({"objects": [], "environment": {"skyColor": [1, 1]}})",
     {"bad.json", "environment", "skyColor", "expected [r, g, b, a]"}},
    {"environment key", R"({"objects": [], "environment": {"fog": 1}})",
     {"bad.json", "environment", "unknown environment key \"fog\""}},
    {"environment not an object", R"({"objects": [], "environment": 3})", {"bad.json", "environment"}},
    {"not an object", R"([1, 2])", {"bad.json", "JSON object"}},
    {"above its declared range", R"({"objects": [{"name": "A", "components": {"CoreProbeChild": {"extra": 10.5}}}]})",
     {"bad.json", "A.CoreProbeChild.extra", "10.5 is out of range: 0 to 10 m"}},
    {"below its declared range", R"({"objects": [{"name": "A", "components": {"CoreProbeChild": {"extra": -1}}}]})",
     {"bad.json", "A.CoreProbeChild.extra", "-1 is out of range: 0 to 10 m"}},
    {"one of several components", R"({"objects": [{"name": "A", "components": {"CoreMarker": [{"id": 1}, {"id": "x"}]}}]})",
     {"A.CoreMarker", "id", "expected a number"}},
};

class BadScenes : public CoreTest, public ::testing::WithParamInterface<BadScene> {};

// Loads the faulty scene over a working one, checks the message and what is left in the engine,
// then runs the check that needs no engine on the same JSON and asks for the same message.
TEST_P(BadScenes, AreRefusedWithAMessageNamingTheFileAndTheField) {
  const BadScene& c = GetParam();
  Engine engine;
  // A scene is already loaded, so the refusal is tried on an engine in use and not on an empty
  // one.
  Load(engine, R"({"objects": [{"name": "Old", "components": {"CoreProbe": {}}}]})");
  // Declared outside the try block because the comparison with the second message, further down,
  // needs it too.
  std::string message;
  try {
    Load(engine, c.scene, "scenes/bad.json");
    // Reached only if the load did not throw. The message then stays empty, so the searches below
    // fail as well.
    ADD_FAILURE() << "no error for: " << c.what;
  } catch (const SceneError& e) {
    message = e.what();
  }
  for (const std::string& piece : c.message) EXPECT_NE(message.find(piece), std::string::npos) << message;
  // Nothing half-built is left behind, and no callback ran for it.
  for (const auto& o : engine.objects()) EXPECT_NE(o->name(), "A") << message;
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // event begins with "A.", as a callback of object A would.
  for (const auto& e : Take()) EXPECT_EQ(e.rfind("A.", 0), std::string::npos) << e;
  // The engine has to get through a frame after the refusal; anything dangling from the failed
  // load would be touched here.
  engine.Frame(kDt);
  // The check run aside finds the same fault.
  try {
    // The fc:: is needed: inside this namespace the plain name SceneLoader is the alias for the
    // test fixture.
    fc::SceneLoader::Check(Json::parse(c.scene), "scenes/bad.json");
    ADD_FAILURE() << "SceneLoader::Check found nothing for: " << c.what;
  } catch (const SceneError& e) {
    // The whole text must match, not just the pieces, so both routes have to word a fault alike.
    EXPECT_EQ(std::string(e.what()), message);
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, so "wrong type: not a
// list" becomes "wrong_type__not_a_list".
INSTANTIATE_TEST_SUITE_P(Cases, BadScenes, ::testing::ValuesIn(kBadScenes), [](const auto& info) {
  std::string name;
  // The cast matters because std::isalnum is undefined for a negative value, which a plain char
  // can hold.
  for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

TEST_F(SceneLoader, CheckSceneFindsFaultsInsideTemplates) {
  try {
    // The bad path starts at the template's own root: Spot exists and has a child Marker, but no
    // Nope. No object in the scene uses the template, so the fault must be found in the template
    // itself.
    fc::SceneLoader::Check(Json::parse(R"({"objects": [], "templates": [{"name": "Spot", "children": [
      {"name": "Marker", "components": {"CoreProbe": {"target": "Spot/Nope"}}}]}]})"),
                       "scenes/t.json");
    ADD_FAILURE() << "no error";
  } catch (const SceneError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("scenes/t.json"), std::string::npos) << m;
    EXPECT_NE(m.find("template Spot"), std::string::npos) << m;
    EXPECT_NE(m.find("no object \"Spot/Nope\""), std::string::npos) << m;
  }
  // An object's own keys inside a template are named as in the scene.
  struct Case {
    const char* templateJson;
    const char* message;
  };
  // These are compared as whole messages. The place starts with "template Spot" where a scene's
  // object would have objects[0], and goes on in the same way with .children[0] and the key.
  const Case cases[] = {
      {R"({"name": "Spot", "position": [1]})", "scenes/t.json: template Spot.position: expected [x, y, z]"},
      {R"({"name": "Spot", "children": [{"name": "M", "layer": -1}]})",
       "scenes/t.json: template Spot.children[0].layer: must be 0 to 31"},
  };
  for (const Case& c : cases) {
    try {
      // The wrapper around the template is put together from text, so a case has to hold one
      // complete JSON object and nothing more.
      fc::SceneLoader::Check(Json::parse(std::string(R"({"objects": [], "templates": [)") + c.templateJson + "]}"),
                             "scenes/t.json");
      ADD_FAILURE() << "no error for " << c.templateJson;
    } catch (const SceneError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // The accepting side of the check: a template may refer to an object of the scene (Hotel) and to
  // its own root (Spot). The peer field is satisfied as well, because Spot carries a CoreProbe.
  EXPECT_NO_THROW(fc::SceneLoader::Check(Json::parse(R"({"objects": [{"name": "Hotel"}], "templates": [{"name": "Spot",
    "components": {"CoreProbe": {"target": "Hotel"}}, "children": [
      {"name": "Marker", "components": {"CoreProbe": {"target": "Spot", "peer": "Spot"}}}]}]})"),
                                     "scenes/t.json"));
  // Covers the four checks above together: none of them may have caused a callback to be recorded.
  EXPECT_EQ(Take(), Events{});  // nothing ran
}

// Gives a test a folder of its own on disk, made before its body and removed with all its contents
// afterwards. It serves the tests that need real files, for reading them or for the path in a
// message.
class SceneFiles : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The seed is the same for all tests of a run, so it is the test's name that keeps their
    // folders apart.
    dir = std::filesystem::temp_directory_path() /
          ("fc-core-scenes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // Removed before the base class tears down, the reverse of the order in SetUp.
    std::filesystem::remove_all(dir);
    CoreTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (dir / name).string();
    // The stream is a temporary that is destroyed at the end of this statement. The text is thus
    // flushed and the file closed before the path is handed back for reading.
    std::ofstream(path) << text;
    return path;
  }
  // Only reads the file; fields and references are not checked. An empty result means that no
  // error came, and an exception of another type passes through and fails the test.
  std::string ErrorOf(const std::string& path) {
    try {
      fc::SceneLoader::ReadFile(path);
    } catch (const SceneError& e) {
      return e.what();
    }
    return "";
  }
  std::filesystem::path dir;
};

TEST_F(SceneFiles, MalformedJsonNamesTheFileAndTheLine) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"{\n  \"objects\": [\n    {\"name\": \"A\"}\n    {\"name\": \"B\"}\n  ]\n}\n", 4},  // missing comma
      {"{\"objects\": [}", 1},
      {"{\n\"objects\": []\n", 3},  // cut short
      {"{\n\n\n  \"name\": 'Town'\n}", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string path = Write("bad.json", c.text);
    std::string message = ErrorOf(path);
    // The match is tied to position 0, so the message must open with the path, the line and the
    // words "malformed JSON" in that form.
    EXPECT_EQ(message.rfind(path + ":" + std::to_string(c.line) + ": malformed JSON", 0), 0u) << message;
  }
}

// Past what the parser takes (a number no double holds), and nesting deeper than the loader
// goes, a file is refused with one scene error naming it, not a crash.
TEST_F(SceneFiles, NumbersNoDoubleHoldsAndDeepNestingAreRefused) {
  // The result holds depth + 1 objects: chain(1) is one L with the Leaf inside it. The opening and
  // closing texts grow together, so the JSON stays well formed at any depth.
  auto chain = [](int depth) {  // one object with `depth` levels of children under it
    std::string open, close;
    for (int i = 0; i < depth; i++) {
      open += R"({"name": "L", "children": [)";
      close += "]}";
    }
    return R"({"objects": [)" + open + R"({"name": "Leaf"})" + close + "]}";
  };
  std::string hundredDeep;  // where the object with children 101 levels down stands
  for (int i = 0; i < 100; i++) hundredDeep += ".children[0]";
  std::string objectsInObjects;
  // Only the opening half; the matching 100000 closing braces are added in the table below.
  for (int i = 0; i < 100000; i++) objectsInObjects += "{\"a\": ";
  struct Case {
    std::string what, text, message;
  };
  // The number 1e400 is beyond the largest double, about 1.8e308. The last case must hit the limit
  // on children and not the one on JSON nesting: 101 levels at two each, plus the scene, its list
  // and the leaf, come to 205, which is under 256.
  const Case cases[] = {
      {"number too big", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "number overflow parsing '1e400'"},
      {"lists nested", "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
       "lists and objects nested more than 256 deep"},
      {"objects nested", objectsInObjects + "1" + std::string(100000, '}'), "nested more than 256 deep"},
      {"children nested", chain(101), ": objects[0]" + hundredDeep + ": children nested more than 100 deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Write("deep.json", c.text);
    std::string message;
    try {
      // Reading and checking share one try block, so a case passes whichever of the two refuses
      // the file.
      fc::SceneLoader::Check(fc::SceneLoader::ReadFile(path), path);
      ADD_FAILURE() << "no error";
    } catch (const SceneError& e) {
      message = e.what();
    }
    // The path is followed by a colon and a space, with no line number between, unlike the
    // messages for malformed JSON.
    EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
  // As deep as allowed loads.
  Engine engine;
  // Uses the loader's own constant, so the test follows if the limit is changed, whereas the
  // refused case above is written for a limit of 100.
  const std::string deepest = Write("deepest.json", chain(fc::SceneLoader::kMaxChildDepth));
  EXPECT_NO_THROW(engine.LoadSceneNow(fc::SceneLoader::ReadFile(deepest), deepest));
  // One more than the depth, because the Leaf stands below the chain of parents.
  EXPECT_EQ(engine.objects().size(), static_cast<size_t>(fc::SceneLoader::kMaxChildDepth) + 1);
}

TEST_F(SceneFiles, AMissingFileAndAnUnknownSceneAreNamed) {
  std::string missing = (dir / "missing.json").string();
  // The whole message is fixed here, with the path first as in the other errors.
  EXPECT_EQ(ErrorOf(missing), missing + ": cannot read the file");
  Engine engine;
  try {
    // Given a text, LoadSceneNow looks for a registered scene of that name. None was registered,
    // and the error has to quote the name that was asked for.
    engine.LoadSceneNow("Nowhere");
    ADD_FAILURE();
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Nowhere\""), std::string::npos);
  }
}

TEST_F(SceneFiles, ARegisteredFileIsReadWhenItsSceneLoads) {
  std::string path = Write("Harbour.json", R"({"objects": [{"name": "Boat", "components": {"CoreProbe": {}}}]})");
  Engine engine;
  // Registers a path, where the lists test registers parsed JSON. The scene is known by name from
  // here on, before it has been loaded.
  engine.RegisterScene("Harbour", path);
  EXPECT_TRUE(engine.HasScene("Harbour"));
  EXPECT_EQ(engine.registeredScenes(), (std::vector<std::string>{"Harbour"}));
  engine.LoadSceneNow("Harbour");
  // The JSON has no name of its own. The registered name and the file's name are both Harbour, so
  // either would satisfy this line.
  EXPECT_EQ(engine.sceneName(), "Harbour");
  EXPECT_NE(engine.FindActiveByName("Boat"), nullptr);
  // A field error in a file names the file.
  std::string bad = Write("Bad.json", "{\"objects\": [{\"name\": \"A\", \"components\": {\"CoreProbe\": {\"speed\": true}}}]}");
  engine.RegisterScene("Bad", bad);
  try {
    engine.LoadSceneNow("Bad");
    ADD_FAILURE();
  } catch (const SceneError& e) {
    // The path in the message is the one given at registration, although the load was asked for by
    // name only.
    EXPECT_EQ(std::string(e.what()), bad + ": A.CoreProbe.speed: expected a number");
  }
}

// LoadScene only asks for the change, and the load happens during a later frame. There is no
// caller to catch a SceneError at that point, so the fault must end up in the log and the frames
// must return normally.
TEST_F(SceneFiles, ASceneThatFailsToLoadMidGameIsLoggedAndLeavesNothingHalfBuilt) {
  std::string bad = Write("Bad.json", R"({"objects": [{"name": "A", "components": {"CoreProbe": {"speed": "x"}}}]})");
  Engine engine;
  engine.RegisterScene("Bad", bad);
  Load(engine, R"({"objects": [{"name": "Old", "components": {"CoreProbe": {"logFrame": false}}}]})");
  engine.Frame(kDt);
  // The scene is registered, so this request is accepted; its fault shows only when the file is
  // loaded.
  engine.LoadScene("Bad");
  engine.Frame(kDt);
  engine.Frame(kDt);
  // Nothing at all remains: the old scene's object is gone too, and the engine does not fall back
  // to it.
  EXPECT_TRUE(engine.objects().empty());
  // Stops the test if the log is empty, because back() on an empty list is undefined.
  ASSERT_FALSE(engine.log().lines().empty());
  EXPECT_NE(engine.log().lines().back().find("A.CoreProbe.speed"), std::string::npos);
}

}  // namespace
}  // namespace fc::coretest
