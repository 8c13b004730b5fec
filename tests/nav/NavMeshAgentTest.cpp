// Agents on a navigation mesh built from a scene's colliders: round a wall, round each other,
// never onto a building's closed-in floor or its roof, across a floor larger than one tile of the
// mesh; the mesh built once per layout and kept in a cache folder between runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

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

// Where the platform has no threads the build runs on the calling thread alone: the same mesh.
TEST_F(NavMeshAgentTest, BuiltOnOneThreadTheMeshIsTheSame) {
  const std::string floor = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [160, 1, 160]}}},
    {"name": "Surface", "components": {"NavMeshSurface": {"agentRadius": 0.4}}}]})";
  int polygons[2] = {};
  for (int threads : {8, 1}) {
    NavMesh::SetBuildThreads(threads);
    NavMesh::ClearCache();
    Engine built;
    built.LoadSceneNow(Json::parse(floor), "floor.json");
    ASSERT_FALSE(NavMesh::lastBuildCached());
    polygons[threads == 1] = built.FindByPath("Surface")->GetComponent<NavMeshSurface>()->mesh()->polygonCount();
  }
  NavMesh::SetBuildThreads(8);
  EXPECT_GT(polygons[0], 0);
  EXPECT_EQ(polygons[1], polygons[0]);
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
// forgotten); a file that is not the mesh its name says, byte for byte, is refused, removed and
// built anew: cut short, longer, changed bytes behind an intact header, another layout's file under
// its name, or not a regular file at all (a FIFO would block the load).
TEST_F(NavMeshAgentTest, AMeshKeptInTheCacheFolderIsTakenFromItUnlessTheFileIsDamaged) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("fc-navmesh-" + std::to_string(getpid()));
  fs::remove_all(folder);
  NavMesh::SetCacheFolder(folder.string());
  NavMesh::ClearCache();
  // Another layout's mesh first, to swap in under this one's name.
  const std::string otherScene = Scene(R"(, {"name": "Crate", "position": [8, 1, 8], "components": {"BoxCollider": {"size": [2, 2, 2]}}})");
  Engine().LoadSceneNow(Json::parse(otherScene), "other.json");
  ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  const fs::path other = fs::directory_iterator(folder)->path();
  std::string otherBytes;
  {
    std::ifstream in(other, std::ios::binary);
    otherBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::remove(other);
  Load("");
  ASSERT_FALSE(NavMesh::lastBuildCached());
  ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  const fs::path file = fs::directory_iterator(folder)->path();
  const auto whole = fs::file_size(file);
  auto patch = [&](size_t at, char byte) {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(at));
    f.put(byte);
  };
  auto replace = [&](const std::string& bytes) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; };

  struct Case {
    const char* what;
    std::function<void()> damage;
    bool taken;
  };
  const Case cases[] = {
      {"as written", [] {}, true},
      {"cut short", [&] { fs::resize_file(file, whole - 10); }, false},
      {"with more after it", [&] { std::ofstream(file, std::ios::app) << "more"; }, false},
      {"of another kind", [&] { replace("not a mesh"); }, false},
      {"with a byte changed in a tile", [&] { patch(whole / 2, '\x7f'); }, false},
      {"with a tile's size changed", [&] { patch(24 + 4 + sizeof(dtNavMeshParams) + 4 + 1, '\x40'); }, false},
      {"another layout's mesh", [&] { replace(otherBytes); }, false},
      {"a FIFO", [&] { fs::remove(file); ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, false},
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
    EXPECT_FALSE(mesh->NearestPoint({8, 2, 8}, onMesh, 0.5f)) << c.what;  // no crate: its own layout
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << c.what;
    EXPECT_EQ(fs::file_size(file), whole) << c.what;  // written again whole
  }
  NavMesh::SetCacheFolder("");
  fs::remove_all(folder);
}

// Writing a mesh prunes the folder to the meshes used last, and clears away what a run that
// stopped while writing left there long ago: files of the cache's own names only, even where the
// folder is a link to a folder of other files.
TEST_F(NavMeshAgentTest, TheCacheFolderKeepsTheMeshesUsedLast) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("fc-navmesh-prune-" + std::to_string(getpid()));
  const fs::path shared = root / "shared", folder = root / "cache";
  fs::remove_all(root);
  fs::create_directories(shared);
  fs::create_directory_symlink(shared, folder);
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
  auto put = [&](const std::string& name, fs::file_time_type when) {
    std::ofstream(folder / name) << "old";
    fs::last_write_time(folder / name, when);
  };
  auto mesh = [](int i) {
    char name[32];
    std::snprintf(name, sizeof name, "%016x.navmesh", i);
    return std::string(name);
  };
  for (int i = 0; i < 40; i++) put(mesh(i), longAgo + std::chrono::minutes(i));
  put(mesh(100) + ".123.part", longAgo);
  put(mesh(101) + ".456.part", fs::file_time_type::clock::now());
  const char* foreign[] = {"level.navmesh", "backup.part", "0123456789ABCDEF.navmesh", "notes.navmesh.1.part",
                           "0000000000000001.navmesh.old"};
  for (const char* name : foreign) put(name, longAgo);
  NavMesh::SetCacheFolder(folder.string());
  NavMesh::ClearCache();
  Load("");
  ASSERT_FALSE(NavMesh::lastBuildCached());

  int meshes = 0;
  for (const auto& e : fs::directory_iterator(folder)) meshes += e.path().extension() == ".navmesh";
  EXPECT_EQ(meshes, 32 + 2);  // the two foreign ones stay
  EXPECT_FALSE(fs::exists(folder / mesh(0)));   // the oldest go
  EXPECT_TRUE(fs::exists(folder / mesh(39)));   // the newest stay
  EXPECT_FALSE(fs::exists(folder / (mesh(100) + ".123.part")));
  EXPECT_TRUE(fs::exists(folder / (mesh(101) + ".456.part")));  // another run may be writing it
  for (const char* name : foreign) EXPECT_TRUE(fs::exists(shared / name)) << name;
  NavMesh::SetCacheFolder("");
  fs::remove_all(root);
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
