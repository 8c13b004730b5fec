#include "engine/nav/PolygonGraph.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace fc {

namespace {

// Detour's estimate: a hair under the straight distance, so that it never overestimates.
constexpr float kEstimateScale = 0.999f;

float Distance(const float* a, const float* b) {
  const float x = b[0] - a[0], y = b[1] - a[1], z = b[2] - a[2];
  return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

void PolygonGraph::Build(const dtNavMesh& mesh, const dtQueryFilter& filter) {
  mesh_ = &mesh;
  const int tiles = mesh.getMaxTiles();
  tileFirst_.assign(tiles + 1, 0);
  int count = 0;
  for (int i = 0; i < tiles; i++) {
    tileFirst_[i] = count;
    if (const dtMeshTile* t = mesh.getTile(i); t && t->header) count += t->header->polyCount;
  }
  tileFirst_[tiles] = count;
  refs_.assign(count, 0);
  areaCost_.assign(count, 1);
  firstEdge_.assign(count + 1, 0);
  edges_.clear();
  for (int i = 0; i < tiles; i++) {
    const dtMeshTile* t = mesh.getTile(i);
    if (!t || !t->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(t);
    for (int p = 0; p < t->header->polyCount; p++) {
      const int index = tileFirst_[i] + p;
      const dtPoly* poly = &t->polys[p];
      firstEdge_[index] = static_cast<int>(edges_.size());
      // The filter's own test, which Detour does not export.
      const bool passes = (poly->flags & filter.getIncludeFlags()) && !(poly->flags & filter.getExcludeFlags());
      if (poly->getType() != DT_POLYTYPE_GROUND || !passes) continue;
      refs_[index] = base | static_cast<dtPolyRef>(p);
      areaCost_[index] = filter.getAreaCost(poly->getArea());
      for (unsigned l = poly->firstLink; l != DT_NULL_LINK; l = t->links[l].next) {
        const dtLink& link = t->links[l];
        if (!link.ref) continue;
        // The shared edge; across a tile's border only the part the neighbour also has.
        const float* v0 = &t->verts[poly->verts[link.edge] * 3];
        const float* v1 = &t->verts[poly->verts[(link.edge + 1) % poly->vertCount] * 3];
        float from = 0, to = 1;
        if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
          from = link.bmin / 255.0f;
          to = link.bmax / 255.0f;
        }
        Edge& e = edges_.emplace_back();
        e.to = tileFirst_[mesh.decodePolyIdTile(link.ref)] + static_cast<int>(mesh.decodePolyIdPoly(link.ref));
        for (int k = 0; k < 3; k++) {
          e.left[k] = v0[k] + (v1[k] - v0[k]) * from;
          e.right[k] = v0[k] + (v1[k] - v0[k]) * to;
        }
      }
    }
  }
  firstEdge_[count] = static_cast<int>(edges_.size());
  // Edges into polygons the filter leaves out are never followed: drop them.
  int kept = 0;
  for (int p = 0; p < count; p++) {
    const int begin = firstEdge_[p], end = firstEdge_[p + 1];
    firstEdge_[p] = kept;
    for (int e = begin; e < end; e++)
      if (refs_[edges_[e].to]) edges_[kept++] = edges_[e];
  }
  firstEdge_[count] = kept;
  edges_.resize(kept);
  nodes_.assign(count, Node{});
  open_.clear();
  open_.reserve(edges_.size() + 1);
  corridor_.reserve(count);
  visit_ = 0;
}

int PolygonGraph::IndexOf(dtPolyRef ref) const {
  const unsigned tile = mesh_->decodePolyIdTile(ref), poly = mesh_->decodePolyIdPoly(ref);
  if (tile + 1 >= tileFirst_.size()) return -1;
  const int index = tileFirst_[tile] + static_cast<int>(poly);
  if (index >= tileFirst_[tile + 1] || refs_[index] != ref) return -1;
  return index;
}

dtPolyRef PolygonGraph::FindCorridor(dtPolyRef start, dtPolyRef end, const float* from, const float* to) const {
  corridor_.clear();
  const int first = IndexOf(start), last = IndexOf(end);
  if (first < 0 || last < 0) return 0;
  if (++visit_ == 0) {  // the count went round: no node may look reached by this search
    for (Node& n : nodes_) n.visit = 0;
    visit_ = 1;
  }
  const auto later = std::greater<std::pair<float, int>>();
  Node& origin = nodes_[first];
  const float estimate = Distance(from, to) * kEstimateScale;
  origin = {0, estimate, estimate, {from[0], from[1], from[2]}, -1, -1, visit_, false};
  open_.clear();
  open_.push_back({origin.total, first});
  int nearest = first;
  float nearestLeft = origin.left;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), later);
    const auto [total, at] = open_.back();
    open_.pop_back();
    Node& best = nodes_[at];
    if (best.closed || total != best.total) continue;  // reached more cheaply since it was queued
    best.closed = true;
    if (at == last) {
      nearest = last;
      break;
    }
    for (int i = firstEdge_[at]; i < firstEdge_[at + 1]; i++) {
      const Edge& e = edges_[i];
      // The start is never entered again: its node has no parent to keep.
      if (e.to == best.parent || e.to == first) continue;
      Node& n = nodes_[e.to];
      const bool fresh = n.visit != visit_;
      // The estimate never says more than any step costs, so a polygon once closed is never
      // reached more cheaply: no need to price the way back to it.
      if (!fresh && n.closed) continue;
      if (fresh) {
        n.visit = visit_;
        n.closed = false;
        for (int k = 0; k < 3; k++) n.at[k] = (e.left[k] + e.right[k]) / 2;  // the edge's middle
        // The target's polygon adds the way on to the target instead of an estimate.
        n.left = e.to == last ? Distance(n.at, to) * areaCost_[last] : Distance(n.at, to) * kEstimateScale;
      }
      const float cost = best.cost + Distance(best.at, n.at) * areaCost_[at] + (e.to == last ? n.left : 0);
      const float sum = e.to == last ? cost : cost + n.left;
      if (!fresh && sum >= n.total) continue;
      n.parent = at;
      n.entry = i;
      n.cost = cost;
      n.total = sum;
      open_.push_back({sum, e.to});
      std::push_heap(open_.begin(), open_.end(), later);
      const float left = e.to == last ? 0 : n.left;
      if (left < nearestLeft) {
        nearestLeft = left;
        nearest = e.to;
      }
    }
  }
  for (int i = nearest; i >= 0; i = nodes_[i].parent) corridor_.push_back(i);
  return refs_[nearest];
}

namespace {

// Twice the signed area of the triangle a, b, c seen from above: which side of a-b c lies on.
float Side(const float* a, const float* b, const float* c) {
  return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}
bool Same(const float* a, const float* b) {
  const float x = b[0] - a[0], y = b[1] - a[1], z = b[2] - a[2];
  return x * x + y * y + z * z < 0.001f * 0.001f;
}

}  // namespace

int PolygonGraph::StraightPath(const float* from, const float* to, float* corners, int most) const {
  if (corridor_.empty() || most <= 0) return 0;
  int count = 0;
  auto add = [&](const float* p) {
    if (count > 0 && Same(&corners[(count - 1) * 3], p)) return;
    if (count < most) std::copy_n(p, 3, &corners[3 * count++]);
  };
  add(from);
  // The funnel: from the apex, the left and right edges of the way still open; a portal that
  // crosses one side turns the way at that side's corner, which becomes the apex.
  const int portals = static_cast<int>(corridor_.size());  // the last is the target itself
  const float *apex = from, *left = from, *right = from;
  int apexAt = 0, leftAt = 0, rightAt = 0;
  // A restart scans again from the new apex; the cap only guards against a corridor whose
  // corners never settle.
  for (int i = 0, steps = 0; i < portals && count < most && steps <= portals * portals; i++, steps++) {
    const float *portalLeft = to, *portalRight = to;
    if (i + 1 < portals) {
      const Edge& e = edges_[nodes_[corridor_[portals - 2 - i]].entry];
      portalLeft = e.left;
      portalRight = e.right;
    }
    if (Side(apex, right, portalRight) <= 0) {
      if (Same(apex, right) || Side(apex, left, portalRight) > 0) {
        right = portalRight;
        rightAt = i;
      } else {
        add(left);
        apex = right = left;
        apexAt = rightAt = leftAt;
        i = apexAt;
        continue;
      }
    }
    if (Side(apex, left, portalLeft) >= 0) {
      if (Same(apex, left) || Side(apex, right, portalLeft) < 0) {
        left = portalLeft;
        leftAt = i;
      } else {
        add(right);
        apex = left = right;
        apexAt = leftAt = rightAt;
        i = apexAt;
        continue;
      }
    }
  }
  add(to);
  return count;
}

}  // namespace fc
