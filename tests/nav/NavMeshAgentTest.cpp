// Agents on a navigation mesh built from a scene's colliders: round a wall, round each other,
// never onto a building's closed-in floor or its roof, across a floor larger than one tile of the
// mesh; the mesh built once per layout and kept in a cache folder between runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace fc {
namespace {

constexpr double kDt = 1.0 / 60;

// A 30 x 30 m floor with a wall 12 m long across its middle (x from -6 to 6, z from -0.5 to 0.5,
// 3 m tall), a 6 m building in one corner, a surface over layer 0, and the agents given.
std::string Scene(const std::string& agents) {
  return R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [30, 1, 30]}}},
    {"name": "Wall", "position": [0, 1.5, 0], "components": {"BoxCollider": {"size": [12, 3, 1]}}},
    {"name": "Building", "position": [-10, 2, 10], "components": {"BoxCollider": {"size": [6, 4, 6]}}},
    {"name": "Surface", "components": {"NavMeshSurface": {"layers": 1, "agentRadius": 0.4, "agentHeight": 1.8}}})" +
         agents + "]}";
}
std::string Agent(const std::string& name, Vec3 at) {
  return R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
         std::to_string(at.z) + R"(], "components": {"NavMeshAgent": {"speed": 2, "radius": 0.4}}})";
}

class NavMeshAgentTest : public ::testing::Test {
 protected:
  void Load(const std::string& agents) {
    engine.LoadSceneNow(Json::parse(Scene(agents)), "nav.json");
    engine.Frame(kDt);  // the agents start and join the crowd
  }
  NavMeshAgent& AgentNamed(const std::string& name) { return *engine.FindByPath(name)->GetComponent<NavMeshAgent>(); }
  Engine engine;
};

TEST_F(NavMeshAgentTest, AnAgentWalksRoundAWallToItsDestinationAndStopsThere) {
  Load(Agent("Walker", {0, 0, -5}));
  NavMeshAgent& walker = AgentNamed("Walker");
  walker.SetDestination({0, 0, 5});
  EXPECT_TRUE(walker.hasPath);
  EXPECT_EQ(walker.destination, Vec3(0, 0, 5));
  // The way round the wall's end is about 2 × √(6.4² + 5²) ≈ 16 m, well over the 10 m straight line.
  engine.Frame(kDt);
  EXPECT_GT(walker.remainingDistance, 15);
  EXPECT_LT(walker.remainingDistance, 18);
  for (int i = 0; i < 60 * 15; i++) {
    engine.Frame(kDt);
    const Vec3 p = walker.transform().position();
    ASSERT_FALSE(std::fabs(p.x) < 6 && std::fabs(p.z) < 0.5) << "inside the wall at frame " << i;
  }
  EXPECT_LT(Distance(walker.transform().position(), {0, 0, 5}), 0.3f);
  EXPECT_LT(walker.velocity.length(), 0.1f);
  EXPECT_LT(walker.remainingDistance, 0.3f);
}

TEST_F(NavMeshAgentTest, AgentsWalkingAtEachOtherPassWithoutOverlapping) {
  Load(Agent("A", {8, 0, -10}) + Agent("B", {8, 0, 10}));
  NavMeshAgent &a = AgentNamed("A"), &b = AgentNamed("B");
  a.SetDestination({8, 0, 10});
  b.SetDestination({8, 0, -10});
  float closest = 1e9f;
  for (int i = 0; i < 60 * 20; i++) {
    engine.Frame(kDt);
    closest = std::min(closest, Distance(a.transform().position(), b.transform().position()));
  }
  EXPECT_GT(closest, 0.7f);  // two radii of 0.4, give or take the crowd's push apart
  EXPECT_LT(Distance(a.transform().position(), {8, 0, 10}), 0.5f);
  EXPECT_LT(Distance(b.transform().position(), {8, 0, -10}), 0.5f);
}

TEST_F(NavMeshAgentTest, StoppingDistanceEndsThePathShortOfTheDestination) {
  Load(R"(, {"name": "Walker", "position": [10, 0, -10], "components": {"NavMeshAgent": {"speed": 3, "stoppingDistance": 2}}})");
  NavMeshAgent& walker = AgentNamed("Walker");
  walker.SetDestination({10, 0, 10});
  for (int i = 0; i < 60 * 12; i++) engine.Frame(kDt);
  EXPECT_FALSE(walker.hasPath);
  const float left = Distance(walker.transform().position(), {10, 0, 10});
  EXPECT_GT(left, 1.0f);
  EXPECT_LT(left, 2.5f);
}

TEST_F(NavMeshAgentTest, ABuildingsClosedInFloorIsNotOnTheMeshAndTheSameLayoutIsBuiltOnce) {
  NavMesh::ClearCache();
  Load("");
  const NavMesh* mesh = engine.FindByPath("Surface")->GetComponent<NavMeshSurface>()->mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(NavMesh::lastBuildCached());
  Vec3 onMesh;
  EXPECT_FALSE(mesh->NearestPoint({-10, 0, 10}, onMesh, 1));  // inside the building, under its roof
  EXPECT_FALSE(mesh->NearestPoint({-10, 4, 10}, onMesh, 1));  // on its roof, which nobody reaches
  ASSERT_TRUE(mesh->NearestPoint({-10, 0, 5}, onMesh, 1));     // beside it, on the floor itself
  EXPECT_NEAR(onMesh.y, 0, 0.05f);
  Engine again;
  again.LoadSceneNow(Json::parse(Scene("")), "nav.json");
  EXPECT_TRUE(NavMesh::lastBuildCached());
}

TEST_F(NavMeshAgentTest, AFloorLargerThanATileIsWalkedEndToEnd) {
  engine.LoadSceneNow(Json::parse(R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [160, 1, 6]}}},
    {"name": "Surface", "components": {"NavMeshSurface": {"agentRadius": 0.4}}},
    {"name": "Walker", "position": [-75, 0, 0], "components": {"NavMeshAgent": {"speed": 4, "radius": 0.4}}}]})"),
                      "long.json");
  engine.Frame(kDt);
  NavMeshAgent& walker = AgentNamed("Walker");
  walker.SetDestination({75, 0, 0});
  engine.Frame(kDt);
  EXPECT_GT(walker.remainingDistance, 149);
  for (int i = 0; i < 60 * 45; i++) engine.Frame(kDt);
  EXPECT_LT(Distance(walker.transform().position(), {75, 0, 0}), 0.3f);
}

// A mesh kept in a cache folder is taken from it by the next run (here: after the memory cache is
// forgotten); a file that does not read back whole is built anew and written again.
TEST_F(NavMeshAgentTest, AMeshKeptInTheCacheFolderIsTakenFromItUnlessTheFileIsDamaged) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("fc-navmesh-" + std::to_string(getpid()));
  fs::remove_all(folder);
  NavMesh::SetCacheFolder(folder.string());
  NavMesh::ClearCache();
  Load("");
  ASSERT_FALSE(NavMesh::lastBuildCached());
  ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  const fs::path file = fs::directory_iterator(folder)->path();
  const auto whole = fs::file_size(file);

  struct Case {
    const char* what;
    std::function<void()> damage;
    bool taken;
  };
  const Case cases[] = {
      {"as written", [] {}, true},
      {"cut short", [&] { fs::resize_file(file, whole - 10); }, false},
      {"with more after it", [&] { std::ofstream(file, std::ios::app) << "more"; }, false},
      {"of another kind", [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a mesh"; }, false},
  };
  for (const Case& c : cases) {
    c.damage();
    NavMesh::ClearCache();
    Engine again;
    again.LoadSceneNow(Json::parse(Scene("")), "nav.json");
    EXPECT_EQ(NavMesh::lastBuildCached(), c.taken) << c.what;
    const NavMesh* mesh = again.FindByPath("Surface")->GetComponent<NavMeshSurface>()->mesh();
    Vec3 onMesh;
    ASSERT_NE(mesh, nullptr) << c.what;
    EXPECT_TRUE(mesh->NearestPoint({10, 0, -10}, onMesh, 1)) << c.what;
    EXPECT_EQ(fs::file_size(file), whole) << c.what;  // written again whole
  }
  NavMesh::SetCacheFolder("");
  fs::remove_all(folder);
}

// Writing a mesh prunes the folder to the meshes used last, and clears away what a run that
// stopped while writing left there long ago.
TEST_F(NavMeshAgentTest, TheCacheFolderKeepsTheMeshesUsedLast) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("fc-navmesh-prune-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
  auto put = [&](const std::string& name, fs::file_time_type when) {
    std::ofstream(folder / name) << "old";
    fs::last_write_time(folder / name, when);
  };
  for (int i = 0; i < 40; i++) put("old" + std::to_string(i) + ".navmesh", longAgo + std::chrono::minutes(i));
  put("stopped.navmesh.123.part", longAgo);
  put("writing.navmesh.456.part", fs::file_time_type::clock::now());
  NavMesh::SetCacheFolder(folder.string());
  NavMesh::ClearCache();
  Load("");
  ASSERT_FALSE(NavMesh::lastBuildCached());

  int meshes = 0;
  for (const auto& e : fs::directory_iterator(folder)) meshes += e.path().extension() == ".navmesh";
  EXPECT_EQ(meshes, 32);
  EXPECT_FALSE(fs::exists(folder / "old0.navmesh"));   // the oldest go
  EXPECT_TRUE(fs::exists(folder / "old39.navmesh"));   // the newest stay
  EXPECT_FALSE(fs::exists(folder / "stopped.navmesh.123.part"));
  EXPECT_TRUE(fs::exists(folder / "writing.navmesh.456.part"));  // another run may be writing it
  NavMesh::SetCacheFolder("");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace fc

namespace fc {
namespace {

// Sizes the mesh cannot hold in its whole cells are refused with the scene, naming the field;
// a layer whose colliders lie kilometres apart builds no mesh and says so, instead of building
// for ever.
TEST(NavMeshSettings, SizesTheMeshCannotHoldAreRefusedAndAHugeAreaBuildsNoMesh) {
  const struct {
    const char* component;
    const char* field;
    double value;
  } refused[] = {
      {"NavMeshSurface", "agentHeight", 4294967296.0}, {"NavMeshSurface", "agentHeight", -1},
      {"NavMeshSurface", "agentRadius", 1e9},          {"NavMeshSurface", "stepHeight", 1e9},
      {"NavMeshSurface", "maxSlope", 720},             {"NavMeshAgent", "radius", 1e9},
  };
  for (const auto& c : refused) {
    Json scene = Json::parse(R"({"objects": [{"name": "Floor", "components": {"BoxCollider": {"size": [10, 1, 10]}}}]})");
    scene["objects"][0]["components"][c.component] = {{c.field, c.value}};
    Engine engine;
    try {
      engine.LoadSceneNow(scene, "nav.json");
      ADD_FAILURE() << c.field << " = " << c.value << " was taken";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("Floor.") + c.component + "." + c.field), std::string::npos)
          << e.what();
    }
  }

  Engine engine;
  engine.LoadSceneNow(Json::parse(R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [10, 1, 10]}}},
    {"name": "FarOut", "position": [1e7, -0.5, 0], "components": {"BoxCollider": {"size": [10, 1, 10]}}},
    {"name": "Surface", "components": {"NavMeshSurface": {}}}]})"),
                      "nav.json");
  engine.Frame(kDt);
  EXPECT_EQ(engine.FindByPath("Surface")->GetComponent<NavMeshSurface>()->mesh(), nullptr);
  EXPECT_EQ(engine.log().lines(), (std::vector<std::string>{
                                      "NavMeshSurface: Surface has no navigation mesh: its colliders lie too far apart to build one"}));
}

}  // namespace
}  // namespace fc
