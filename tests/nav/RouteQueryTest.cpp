// Route queries (NavMesh::FindPath) against Detour's own search and string-pulling on the same
// mesh: a block of streets larger than one tile, with a yard walled in on every side that no
// route can enter.
#include <gtest/gtest.h>

#include <DetourNavMeshQuery.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshSurface.h"

namespace fc {
namespace {

// A 160 m floor with buildings of random sizes on a 20 m grid, and a yard of 10 m walled in round
// (12, 12) to (22, 22).
std::string Streets() {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> size(6, 14);
  std::string objects = R"({"name": "Floor", "position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [160, 1, 160]}}})";
  auto box = [&](float x, float z, float sx, float sz) {
    objects += R"(, {"name": "B", "position": [)" + std::to_string(x) + ", 2, " + std::to_string(z) +
               R"(], "components": {"BoxCollider": {"size": [)" + std::to_string(sx) + ", 4, " + std::to_string(sz) + "]}}}";
  };
  for (int i = -3; i <= 3; i++)
    for (int j = -3; j <= 3; j++)
      if (i != 1 || j != 1) box(i * 20.0f, j * 20.0f, size(random), size(random));
  box(17, 12, 11, 1), box(17, 22, 11, 1), box(12, 17, 1, 11), box(22, 17, 1, 11);
  return R"({"objects": [)" + objects +
         R"(, {"name": "Surface", "components": {"NavMeshSurface": {"layers": 1, "agentRadius": 0.5}}}]})";
}

float Length(const std::vector<Vec3>& corners) {
  float length = 0;
  for (size_t i = 1; i < corners.size(); i++) length += Distance(corners[i - 1], corners[i]);
  return length;
}

float Random01() {
  static std::mt19937 random(11);
  return std::uniform_real_distribution<float>(0, 1)(random);
}

TEST(RouteQuery, RoutesAreAsShortAsDetoursOwnAndAYardNoneCanEnterGivesTheWayToItsWall) {
  Engine engine;
  engine.LoadSceneNow(Json::parse(Streets()), "streets.json");
  const NavMesh& mesh = *engine.FindByPath("Surface")->GetComponent<NavMeshSurface>()->mesh();
  dtNavMeshQuery detour;
  ASSERT_TRUE(dtStatusSucceed(detour.init(&mesh.detour(), 4096)));
  const float near[3] = {2, 4, 2};
  // Detour's way: the same nearest polygons, its A*, its string-pulling.
  auto detourRoute = [&](Vec3 from, Vec3 to) {
    dtPolyRef a = 0, b = 0, polys[4096];
    float start[3], end[3], straight[256 * 3];
    int count = 0, corners = 0;
    detour.findNearestPoly(&from.x, near, &mesh.filter(), &a, start);
    detour.findNearestPoly(&to.x, near, &mesh.filter(), &b, end);
    detour.findPath(a, b, start, end, &mesh.filter(), polys, &count, 4096);
    if (polys[count - 1] != b) detour.closestPointOnPoly(polys[count - 1], end, end, nullptr);
    detour.findStraightPath(start, end, polys, count, straight, nullptr, nullptr, &corners, 256);
    std::vector<Vec3> route;
    for (int i = 0; i < corners; i++) route.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return route;
  };
  std::vector<Vec3> ours(256);
  auto ourRoute = [&](Vec3 from, Vec3 to) {
    ours.resize(256);
    ours.resize(mesh.FindPath(from, to, ours.data(), 256));
    return ours;
  };

  float longest = 0, total = 0, totalExpected = 0;
  for (int k = 0; k < 300; k++) {
    dtPolyRef a = 0, b = 0;
    Vec3 from, to;
    detour.findRandomPoint(&mesh.filter(), Random01, &a, &from.x);
    detour.findRandomPoint(&mesh.filter(), Random01, &b, &to.x);
    const std::vector<Vec3> theirs = detourRoute(from, to), route = ourRoute(from, to);
    ASSERT_GE(route.size(), 2u) << "route " << k;
    EXPECT_LT(Distance(route.front(), from), 0.01f) << "route " << k;
    // As short as Detour's: both searches fix where a polygon is entered by the way that found it
    // first, so either now and then takes a longer way round a block than the other, by a few
    // per cent; overall ours is no longer. And walkable: every stretch between corners runs on
    // the mesh (sampled each half metre).
    const float length = Length(route), expected = Length(theirs);
    EXPECT_LE(length, expected * 1.1f + 0.5f) << "route " << k;
    total += length;
    totalExpected += expected;
    for (size_t i = 1; i < route.size(); i++)
      for (float t = 0; t < Distance(route[i - 1], route[i]); t += 0.5f) {
        const Vec3 p = route[i - 1] + (route[i] - route[i - 1]).normalized() * t;
        const float tight[3] = {0.05f, 1, 0.05f};
        dtPolyRef at = 0;
        float onMesh[3];
        detour.findNearestPoly(&p.x, tight, &mesh.filter(), &at, onMesh);
        ASSERT_NE(at, 0u) << "route " << k << " leaves the mesh at " << p.x << ", " << p.z;
      }
    if (Distance(theirs.back(), to) < 0.01f) {
      EXPECT_LT(Distance(route.back(), to), 0.01f) << "route " << k;
    } else {  // in the walled yard: both end at its wall
      EXPECT_NEAR(Distance(route.back(), to), Distance(theirs.back(), to), 0.5f) << "route " << k;
    }
    longest = std::max(longest, length);
  }
  EXPECT_LE(total, totalExpected * 1.01f);
  EXPECT_GT(longest, 150);  // some routes cross the whole block, through several tiles
}

}  // namespace
}  // namespace fc
