// A navigation mesh (Recast/Detour) and the queries on it: the nearest point on the mesh and the
// shortest path between two points. Built from the colliders of a scene (NavMeshSurface for
// walkers, the route navigator for the roads) or from bare triangles (benchmarks, tests).
//
// Building is the slow part (Recast voxelises the whole area): the area is built in tiles on
// several threads (SetBuildThreads), and a built mesh is kept in memory under a digest of its triangles and
// settings, so that loading the same scene again reuses it, and in a folder between runs when
// the game names one.
//
// Depends on engine/core, engine/physics (Colliders).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/PolygonGraph.h"
#include "engine/physics/Physics.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace fc {

struct NavMeshSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float maxSlope = 45;  // degrees
  float stepHeight = 0.4f;
};

// Triangles in world space, and the solid blocks among them (the inside of a building must not
// become a walkable island under its roof).
struct NavGeometry {
  std::vector<float> vertices;  // x, y, z
  std::vector<int> triangles;   // three vertex indices each
  struct Block {
    Vec3 footprint[4];  // the corners of its base, in order round it
    float bottom, top;
  };
  std::vector<Block> blocks;

  // Every enabled, colliding, non-trigger collider of an active object on the mask's layers;
  // spheres and capsules as their bounding boxes.
  static NavGeometry FromColliders(const Engine& engine, LayerMask layers);
  void AddBox(const Transform& t, Vec3 center, Vec3 size);
};

// A built mesh as Detour takes it: its layout and the data of each tile that holds a polygon.
struct NavTiles {
  dtNavMeshParams params{};
  std::vector<std::vector<unsigned char>> tiles;
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds (or takes from the memory cache) a mesh; nullptr when there is nothing to walk on.
  static std::shared_ptr<NavMesh> Build(const NavGeometry& geometry, const NavMeshSettings& settings);
  // How long the last Build took in milliseconds, and whether it came from the cache.
  static double lastBuildMilliseconds();
  static bool lastBuildCached();
  // Forgets the meshes kept in memory (those kept in the cache folder stay).
  static void ClearCache();
  // A folder where built meshes are also kept between runs, one file each; "" (the default)
  // keeps them in memory only. A file that is not the mesh its name says, byte for byte (its
  // checksum and key), is removed and built anew. The folder keeps the 32 meshes used last; the
  // cache reads, writes and prunes on the calling thread.
  static void SetCacheFolder(const std::string& folder);
  // The most threads a build may use, the calling one included (1: no other thread; the default
  // is 8, and 1 where the platform has no threads).
  static void SetBuildThreads(int most);

  dtNavMesh& detour() const { return *mesh_; }
  const dtQueryFilter& filter() const { return filter_; }
  const NavMeshSettings& settings() const { return settings_; }
  int polygonCount() const { return polygons_; }

  // The point of the mesh nearest to p within `reach` metres across and `reach` up and down;
  // false when there is none.
  bool NearestPoint(Vec3 p, Vec3& onMesh, float reach = 4) const;
  // The corners of the shortest path from `from` to `to` (both first brought onto the mesh),
  // written into `out` (its size is the most corners kept); the count written, 0 when there is no
  // path. A target off the mesh is met at the mesh's nearest point within `targetReach` metres,
  // and an unreachable one gives the path to the nearest point reached. Allocates nothing.
  int FindPath(Vec3 from, Vec3 to, Vec3* out, int maxCorners, float targetReach = 4) const;

 private:
  NavMesh() = default;
  // Hands the tiles to Detour and lays out the route graph; nullptr when Detour refuses them.
  static std::shared_ptr<NavMesh> Assemble(const std::shared_ptr<const NavTiles>& built, const NavMeshSettings& settings);
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filter_;
  PolygonGraph graph_;  // what route queries search
  std::vector<std::vector<unsigned char>> data_;  // the Detour tiles
  NavMeshSettings settings_;
  int polygons_ = 0;
  mutable std::vector<float> straight_;
};

}  // namespace fc
