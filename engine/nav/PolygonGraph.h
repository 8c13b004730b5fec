// The polygons of a navigation mesh as a flat graph, the shortest corridor of polygons between
// two of them on it (A*), and the corners of the straightest way along that corridor. Detour's
// own search finds its way through tile and link lists, portal geometry and a hashed node pool at
// every step; a route across a whole city crosses hundreds of polygons, so the graph is laid out
// once, when the mesh is made: each polygon's neighbours in one array, with the ends of the edge
// shared with each, and the search's state in arrays indexed by polygon.
//
// The search follows Detour's: a polygon is reached at the middle of the edge it was first entered
// by, a step costs the distance between those points times the area's cost, the target polygon
// adds the way on to the target point, and the estimate is the straight distance left. A target
// that cannot be reached gives the corridor to the polygon nearest to it. The corners are pulled
// tight through the corridor's edges as Detour's string-pulling does, from the same edges.
//
// Depends on Detour only.
#pragma once
#include <cstdint>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace fc {

class PolygonGraph {
 public:
  // Every polygon of the mesh that passes the filter, and the links between them.
  void Build(const dtNavMesh& mesh, const dtQueryFilter& filter);

  // Searches the corridor of polygons from `start` to `end` (at the points `from` and `to` on
  // them) and keeps it; the polygon it ends in (`end`, or the one nearest to `to` when `end` cannot
  // be reached), 0 when either polygon is not on the graph. Allocates nothing.
  dtPolyRef FindCorridor(dtPolyRef start, dtPolyRef end, const float* from, const float* to) const;
  // The corners of the way along the corridor kept from `from` to `to` (x, y, z each, both ends
  // included, at most `most`); the count written. Allocates nothing.
  int StraightPath(const float* from, const float* to, float* corners, int most) const;

 private:
  int IndexOf(dtPolyRef ref) const;

  const dtNavMesh* mesh_ = nullptr;
  std::vector<int> tileFirst_;        // the first polygon index of each tile of the mesh
  std::vector<dtPolyRef> refs_;       // each polygon's reference (0: left out by the filter)
  std::vector<float> areaCost_;       // each polygon's cost per metre
  struct Edge {
    int to;                   // the neighbour
    float left[3], right[3];  // the ends of the edge shared with it, in Detour's order
  };
  std::vector<int> firstEdge_;  // each polygon's first edge in `edges_`, and one past its last
  std::vector<Edge> edges_;

  // The search's state, kept between searches so that none allocates; a polygon whose `visit_`
  // differs from the search's number has not been reached by it yet.
  struct Node {
    float cost, total, left;  // from the start; with the estimate; the estimate alone
    float at[3];
    int parent, entry;  // the polygon it was reached from, and by which edge
    uint32_t visit;
    bool closed;
  };
  mutable std::vector<Node> nodes_;
  mutable std::vector<std::pair<float, int>> open_;  // a heap of (total, polygon); stale entries skipped
  mutable std::vector<int> corridor_;  // from the end back to the start
  mutable uint32_t visit_ = 0;
};

}  // namespace fc
