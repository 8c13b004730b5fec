#include "engine/nav/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "engine/core/Paths.h"
#include "engine/physics/Colliders.h"

namespace fc {

namespace {

// Recast works on a grid of cells: half the agent's radius across keeps its clearance from walls
// within a few centimetres; never finer than 0.2 m nor coarser than 0.5 m, so that a city block
// builds in a fraction of a second.
float CellSize(const NavMeshSettings& s) { return std::clamp(s.agentRadius / 2, 0.2f, 0.5f); }
constexpr float kCellHeight = 0.2f;
// The area is cut into square tiles of this many cells, built side by side on several threads.
constexpr int kTileCells = 256;
constexpr float kMostTilesAcross = 64;
constexpr int kMostThreads = 8;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr int kDefaultThreads = 1;  // a browser without shared memory has one thread
#else
constexpr int kDefaultThreads = kMostThreads;
#endif
constexpr int kMaxCorners = 256;
// The cache folder keeps the meshes used last, so that editing a scene again and again does not
// fill the disk with layouts no scene has any more.
constexpr size_t kMostKeptMeshes = 32;

struct Cache {
  std::map<unsigned long long, std::shared_ptr<const NavTiles>> meshes;
  std::string folder;  // where built meshes are also kept between runs; empty: in memory only
  double lastMs = 0;
  bool lastCached = false;
  int threads = kDefaultThreads;  // the most threads a build uses, the calling one included
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Counts the changes to how a mesh is built: one more whenever the build's steps or constants
// change, so that no mesh kept in a cache folder by an older build is taken for a new one.
constexpr int kBuildRevision = 1;

// FNV-1a, 64 bits, carried on from `h`.
unsigned long long Fnv1a(unsigned long long h, const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}
constexpr unsigned long long kFnvStart = 1469598103934665603ull;

// The key of a mesh: a digest of the triangles and settings, and the build's revision.
unsigned long long Digest(const NavGeometry& g, const NavMeshSettings& s) {
  unsigned long long h = Fnv1a(kFnvStart, &kBuildRevision, sizeof kBuildRevision);
  h = Fnv1a(h, g.vertices.data(), g.vertices.size() * sizeof(float));
  h = Fnv1a(h, g.triangles.data(), g.triangles.size() * sizeof(int));
  for (const auto& b : g.blocks) h = Fnv1a(h, &b, sizeof b);
  return Fnv1a(h, &s, sizeof s);
}

// A mesh kept between runs, one file named by its key: a mark, the key it was built for, a
// checksum of the bytes after it, then Detour's data version, the layout, and each tile's size and
// bytes. A file that is not exactly that (cut short, changed bytes, another mesh's file under this
// name) is refused, removed and built anew; Detour checks each tile's own header again when it is
// added.
constexpr char kFileMark[8] = {'f', 'c', 'n', 'a', 'v', 0, 0, 2};
struct KeptHeader {
  char mark[8];
  unsigned long long key;
  unsigned long long checksum;  // FNV-1a of every byte after the header
};
// Far above a city's mesh (a few megabytes): a file larger than this is not one of ours.
constexpr size_t kMostKeptBytes = 256u << 20;

std::string CacheName(unsigned long long key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.navmesh", key);
  return name;
}
std::string CachePath(const std::string& folder, unsigned long long key) { return folder + "/" + CacheName(key); }

// The cache's own file names: a mesh ("0123456789abcdef.navmesh") and one being written beside it
// ("0123456789abcdef.navmesh.PID.part"). Pruning touches nothing else in the folder.
bool IsKeptName(const std::string& name) {
  return name.size() == 24 && name.find_first_not_of("0123456789abcdef") == 16 && name.compare(16, 8, ".navmesh") == 0;
}
bool IsPartName(const std::string& name) {
  const size_t pid = 25, end = name.size() - 5;
  return name.size() > pid + 5 && IsKeptName(name.substr(0, 24)) && name[24] == '.' &&
         name.compare(end, 5, ".part") == 0 && name.find_first_not_of("0123456789", pid) == end;
}

// Reads the fields of a kept file in order; every read checks that the bytes are there.
class KeptReader {
 public:
  explicit KeptReader(const std::string& bytes) : bytes_(bytes) {}
  template <class T>
  bool Read(T& value) {
    if (bytes_.size() - at_ < sizeof value) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  bool Read(std::vector<unsigned char>& out, size_t n) {
    if (bytes_.size() - at_ < n) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

bool Finite(const float* v, int n) {
  for (int i = 0; i < n; i++)
    if (!std::isfinite(v[i])) return false;
  return true;
}

std::shared_ptr<const NavTiles> ParseKept(const std::string& bytes, unsigned long long key) {
  KeptReader in(bytes);
  KeptHeader header;
  if (!in.Read(header) || std::memcmp(header.mark, kFileMark, sizeof kFileMark) != 0 || header.key != key ||
      header.checksum != Fnv1a(kFnvStart, bytes.data() + sizeof header, bytes.size() - sizeof header))
    return nullptr;
  int version = 0;
  unsigned count = 0;
  auto mesh = std::make_shared<NavTiles>();
  const dtNavMeshParams& p = mesh->params;
  if (!in.Read(version) || version != DT_NAVMESH_VERSION || !in.Read(mesh->params)) return nullptr;
  if (!Finite(p.orig, 3) || !(p.tileWidth > 0 && p.tileHeight > 0 && std::isfinite(p.tileWidth) &&
                              std::isfinite(p.tileHeight)) ||
      p.maxTiles < 1 || p.maxPolys < 1)
    return nullptr;
  if (!in.Read(count) || count == 0 || count > static_cast<unsigned>(p.maxTiles)) return nullptr;
  for (unsigned i = 0; i < count; i++) {
    unsigned size = 0;
    std::vector<unsigned char> tile;
    if (!in.Read(size) || size < sizeof(dtMeshHeader) || !in.Read(tile, size)) return nullptr;
    mesh->tiles.push_back(std::move(tile));
  }
  return in.AtEnd() ? mesh : nullptr;
}

// The mesh kept for `key`, or nullptr; a file there that is not it is removed (it is built anew).
// Only a regular file is read: a FIFO or a device in its place would block the load or never end.
std::shared_ptr<const NavTiles> ReadKept(const std::string& folder, unsigned long long key) {
  namespace fs = std::filesystem;
  const std::string path = CachePath(folder, key);
  std::string bytes;
  std::error_code error;
  if (!fs::exists(fs::symlink_status(path, error))) return nullptr;
  const bool regular = fs::is_regular_file(fs::symlink_status(path, error));
  auto mesh = regular && ReadWholeFile(path, kMostKeptBytes, bytes).empty() ? ParseKept(bytes, key) : nullptr;
  if (!mesh) {
    if (regular) fs::remove(path, error);
    return nullptr;
  }
  // Marked as used, so that pruning the folder keeps it.
  fs::last_write_time(path, fs::file_time_type::clock::now(), error);
  return mesh;
}

// Removes the meshes beyond the newest kMostKeptMeshes, and what a run that stopped while writing
// left behind an hour ago or more: files of the cache's own names only.
void Prune(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  std::vector<std::pair<fs::file_time_type, fs::path>> kept;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const fs::path& path = entry.path();
    const std::string name = path.filename().string();
    if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
    const auto written = entry.last_write_time(error);
    if (error) continue;
    if (IsKeptName(name))
      kept.emplace_back(written, path);
    else if (IsPartName(name) && now - written > std::chrono::hours(1))
      fs::remove(path, error);
  }
  if (kept.size() <= kMostKeptMeshes) return;
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = kMostKeptMeshes; i < kept.size(); i++) fs::remove(kept[i].second, error);
}

// Written beside and renamed into place, so that a run reading it never sees half a file.
void Keep(const std::string& folder, unsigned long long key, const NavTiles& mesh) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string path = CachePath(folder, key);
  std::string bytes(sizeof(KeptHeader), '\0');
  auto put = [&](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
  const int version = DT_NAVMESH_VERSION;
  const unsigned count = static_cast<unsigned>(mesh.tiles.size());
  put(&version, sizeof version);
  put(&mesh.params, sizeof mesh.params);
  put(&count, sizeof count);
  for (const auto& tile : mesh.tiles) {
    const unsigned size = static_cast<unsigned>(tile.size());
    put(&size, sizeof size);
    put(tile.data(), size);
  }
  KeptHeader header{};
  std::memcpy(header.mark, kFileMark, sizeof kFileMark);
  header.key = key;
  header.checksum = Fnv1a(kFnvStart, bytes.data() + sizeof header, bytes.size() - sizeof header);
  std::memcpy(bytes.data(), &header, sizeof header);

  const std::string part = path + "." + std::to_string(getpid()) + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
      out.close();
      std::filesystem::remove(part, error);
      return;
    }
  }
  std::filesystem::rename(part, path, error);
  if (error) std::filesystem::remove(part, error);
  Prune(folder);
}

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

// One tile: the cells of the whole area's grid from (x0, z0), kTileCells each way, with a border
// of cells beyond them so that the edges of neighbouring tiles meet. Empty when nothing is walkable.
std::vector<unsigned char> BuildTile(const NavGeometry& g, const std::vector<unsigned char>& areas,
                                     const NavMeshSettings& s, const rcConfig& area, int tx, int tz) {
  const int nverts = static_cast<int>(g.vertices.size() / 3), ntris = static_cast<int>(g.triangles.size() / 3);
  rcContext ctx(false);
  rcConfig cfg = area;
  cfg.tileSize = kTileCells;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.height = kTileCells + cfg.borderSize * 2;
  const float tile = kTileCells * cfg.cs, border = cfg.borderSize * cfg.cs;
  cfg.bmin[0] = area.bmin[0] + tx * tile - border;
  cfg.bmin[2] = area.bmin[2] + tz * tile - border;
  cfg.bmax[0] = area.bmin[0] + (tx + 1) * tile + border;
  cfg.bmax[2] = area.bmin[2] + (tz + 1) * tile + border;

  Owned<rcHeightfield> solid(rcAllocHeightfield(), rcFreeHeightField);
  Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
  Owned<rcContourSet> contours(rcAllocContourSet(), rcFreeContourSet);
  Owned<rcPolyMesh> poly(rcAllocPolyMesh(), rcFreePolyMesh);
  Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail(), rcFreePolyMeshDetail);
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
  if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nverts, g.triangles.data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb))
    return {};
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return {};
  solid.reset();
  // The floor inside a block is closed in by its walls: not walkable; nor is the roof of one too
  // tall to step onto, an island nobody reaches. A low block (a sidewalk, a step) keeps its top.
  for (const auto& b : g.blocks) {
    float verts[12];
    for (int i = 0; i < 4; i++) {
      verts[i * 3] = b.footprint[i].x;
      verts[i * 3 + 1] = b.bottom;
      verts[i * 3 + 2] = b.footprint[i].z;
    }
    const float top = b.top - b.bottom > s.agentHeight ? b.top + kCellHeight * 2 : b.top - kCellHeight * 2;
    rcMarkConvexPolyArea(&ctx, verts, 4, b.bottom - s.stepHeight, top, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
  if (!rcBuildDistanceField(&ctx, *chf)) return {};
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return {};
  if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return {};
  if (!rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) return {};
  if (poly->npolys == 0) return {};
  for (int i = 0; i < poly->npolys; i++) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams p{};
  p.verts = poly->verts;
  p.vertCount = poly->nverts;
  p.polys = poly->polys;
  p.polyAreas = poly->areas;
  p.polyFlags = poly->flags;
  p.polyCount = poly->npolys;
  p.nvp = poly->nvp;
  p.detailMeshes = detail->meshes;
  p.detailVerts = detail->verts;
  p.detailVertsCount = detail->nverts;
  p.detailTris = detail->tris;
  p.detailTriCount = detail->ntris;
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.stepHeight;
  p.tileX = tx;
  p.tileY = tz;
  rcVcopy(p.bmin, poly->bmin);
  rcVcopy(p.bmax, poly->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return {};
  std::vector<unsigned char> bytes(data, data + size);
  dtFree(data);
  return bytes;
}

std::shared_ptr<const NavTiles> BuildTiles(const NavGeometry& g, const NavMeshSettings& s, int mostThreads) {
  const int nverts = static_cast<int>(g.vertices.size() / 3), ntris = static_cast<int>(g.triangles.size() / 3);
  if (ntris == 0) return nullptr;
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = CellSize(s);
  cfg.ch = kCellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.stepHeight / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6 * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(g.vertices.data(), nverts, cfg.bmin, cfg.bmax);
  // Heights are whole cells up from the bottom, rounded up: a bottom just over a whole metre puts
  // floors at whole metres (and at multiples of a cell) on the mesh, not a cell above them.
  cfg.bmin[1] = std::floor(cfg.bmin[1]) - 1 + 0.001f;
  cfg.bmax[1] += s.agentHeight;
  // Colliders strewn kilometres apart (a stray object far out) would be an area of millions of
  // tiles: such a layer has no mesh rather than an endless build.
  const float tileMetres = kTileCells * cfg.cs;
  if (!((cfg.bmax[0] - cfg.bmin[0]) / tileMetres <= kMostTilesAcross &&
        (cfg.bmax[2] - cfg.bmin[2]) / tileMetres <= kMostTilesAcross))
    return nullptr;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), nverts, g.triangles.data(), ntris,
                          areas.data());

  const int across = (cfg.width + kTileCells - 1) / kTileCells, deep = (cfg.height + kTileCells - 1) / kTileCells;
  std::vector<std::vector<unsigned char>> built(across * deep);
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < across * deep; i = next++) built[i] = BuildTile(g, areas, s, cfg, i % across, i / across);
  };
  const int threads = std::min({static_cast<int>(std::thread::hardware_concurrency()), mostThreads, across * deep});
  std::vector<std::thread> helpers;
  for (int i = 1; i < threads; i++) helpers.emplace_back(work);
  work();
  for (auto& t : helpers) t.join();

  auto mesh = std::make_shared<NavTiles>();
  for (auto& tile : built)
    if (!tile.empty()) mesh->tiles.push_back(std::move(tile));
  if (mesh->tiles.empty()) return nullptr;
  rcVcopy(mesh->params.orig, cfg.bmin);
  mesh->params.tileWidth = mesh->params.tileHeight = kTileCells * cfg.cs;
  mesh->params.maxTiles = across * deep;
  // Detour's polygon references share 22 bits between the tile and the polygon within it.
  int tileBits = 0;
  while ((1 << tileBits) < across * deep) tileBits++;
  mesh->params.maxPolys = 1 << (22 - std::min(tileBits, 14));
  return mesh;
}

}  // namespace

void NavGeometry::AddBox(const Transform& t, Vec3 center, Vec3 size) {
  const int base = static_cast<int>(vertices.size() / 3);
  Vec3 c[8];
  for (int i = 0; i < 8; i++) {
    Vec3 local{center.x + size.x * ((i & 1) ? 0.5f : -0.5f), center.y + size.y * ((i & 4) ? 0.5f : -0.5f),
               center.z + size.z * ((i & 2) ? 0.5f : -0.5f)};
    c[i] = t.TransformPoint(local);
    vertices.insert(vertices.end(), {c[i].x, c[i].y, c[i].z});
  }
  // Corners: bit 0 is +x, bit 1 is +z, bit 2 is +y. Faces wound so that their normals point out
  // (Recast takes counter-clockwise seen from above as facing up).
  static constexpr int kFaces[12][3] = {{4, 6, 7}, {4, 7, 5}, {0, 1, 3}, {0, 3, 2}, {0, 4, 5}, {0, 5, 1},
                                        {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
  for (const auto& f : kFaces) triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2]});
  // Only an upright block can be cut out of the floor by its footprint.
  if (std::fabs(Dot(t.up(), Vec3::up())) > 0.999f) {
    Block b{{c[0], c[1], c[3], c[2]}, std::min(c[0].y, c[4].y), std::max(c[0].y, c[4].y)};
    blocks.push_back(b);
  }
}

NavGeometry NavGeometry::FromColliders(const Engine& engine, LayerMask layers) {
  NavGeometry g;
  for (const auto& o : engine.objects()) {
    if (!o->activeInHierarchy() || !(layers & (1 << o->layer()))) continue;
    for (const auto& c : o->components()) {
      auto* collider = dynamic_cast<Collider*>(c.get());
      if (!collider || !collider->enabled() || collider->isTrigger || !collider->collides()) continue;
      if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
        g.AddBox(o->transform(), box->center, box->size);
      } else if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
        const float d = sphere->radius * 2;
        g.AddBox(o->transform(), sphere->center, {d, d, d});
      } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
        const float d = capsule->radius * 2;
        g.AddBox(o->transform(), capsule->center, {d, std::max(capsule->height, d), d});
      }
    }
  }
  return g;
}

NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::shared_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& settings) {
  const auto start = std::chrono::steady_clock::now();
  Cache& cache = TheCache();
  const unsigned long long key = Digest(geometry, settings);
  auto found = cache.meshes.find(key);
  std::shared_ptr<const NavTiles> built = found != cache.meshes.end() ? found->second : nullptr;
  if (!built && !cache.folder.empty()) built = ReadKept(cache.folder, key);
  cache.lastCached = built != nullptr;
  std::shared_ptr<NavMesh> mesh = built ? Assemble(built, settings) : nullptr;
  // A kept mesh that Detour will not take is built anew, as a damaged file is.
  if (!mesh && cache.lastCached) {
    cache.meshes.erase(key);
    std::error_code error;
    if (!cache.folder.empty()) std::filesystem::remove(CachePath(cache.folder, key), error);
    cache.lastCached = false;
    built = nullptr;
  }
  if (!built) {
    built = BuildTiles(geometry, settings, cache.threads);
    if (built && !cache.folder.empty()) Keep(cache.folder, key, *built);
    mesh = built ? Assemble(built, settings) : nullptr;
  }
  if (mesh) cache.meshes[key] = built;
  cache.lastMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return mesh;
}

std::shared_ptr<NavMesh> NavMesh::Assemble(const std::shared_ptr<const NavTiles>& built,
                                           const NavMeshSettings& settings) {
  std::shared_ptr<NavMesh> mesh(new NavMesh());
  mesh->settings_ = settings;
  mesh->mesh_ = dtAllocNavMesh();
  mesh->query_ = dtAllocNavMeshQuery();
  // Detour links the tiles' polygons in place: each mesh has its own copy, which it never frees.
  mesh->data_ = built->tiles;
  bool ok = mesh->mesh_ && mesh->query_ && dtStatusSucceed(mesh->mesh_->init(&built->params));
  for (auto& tile : mesh->data_)
    ok = ok && dtStatusSucceed(mesh->mesh_->addTile(tile.data(), static_cast<int>(tile.size()), 0, 0, nullptr));
  if (!ok || dtStatusFailed(mesh->query_->init(mesh->mesh_, 4096))) return nullptr;
  const dtNavMesh& detour = *mesh->mesh_;
  for (int i = 0; i < detour.getMaxTiles(); i++)
    if (const dtMeshTile* t = detour.getTile(i); t && t->header) mesh->polygons_ += t->header->polyCount;
  mesh->filter_.setIncludeFlags(1);
  mesh->graph_.Build(*mesh->mesh_, mesh->filter_);
  mesh->straight_.resize(kMaxCorners * 3);
  return mesh;
}

double NavMesh::lastBuildMilliseconds() { return TheCache().lastMs; }
bool NavMesh::lastBuildCached() { return TheCache().lastCached; }
void NavMesh::ClearCache() { TheCache().meshes.clear(); }
void NavMesh::SetCacheFolder(const std::string& folder) { TheCache().folder = folder; }
void NavMesh::SetBuildThreads(int most) { TheCache().threads = std::clamp(most, 1, kMostThreads); }

bool NavMesh::NearestPoint(Vec3 p, Vec3& onMesh, float reach) const {
  const float extents[3] = {reach, reach, reach};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(&p.x, extents, &filter_, &ref, nearest)) || !ref) return false;
  onMesh = {nearest[0], nearest[1], nearest[2]};
  return true;
}

int NavMesh::FindPath(Vec3 from, Vec3 to, Vec3* out, int maxCorners, float targetReach) const {
  // Near first: a wider search looks at every polygon within reach, and most points lie on the mesh.
  const float near[3] = {2, 4, 2}, reach[3] = {4, 4, 4}, targetExtents[3] = {targetReach, targetReach, targetReach};
  dtPolyRef start = 0, end = 0;
  float a[3], b[3];
  query_->findNearestPoly(&from.x, near, &filter_, &start, a);
  if (!start) query_->findNearestPoly(&from.x, reach, &filter_, &start, a);
  query_->findNearestPoly(&to.x, near, &filter_, &end, b);
  if (!end) query_->findNearestPoly(&to.x, targetReach > reach[0] ? targetExtents : reach, &filter_, &end, b);
  if (!start || !end) return 0;
  const dtPolyRef reached = graph_.FindCorridor(start, end, a, b);
  if (!reached) return 0;
  // A partial path ends short of the target: aim its last corner at the nearest point reached.
  if (reached != end) query_->closestPointOnPoly(reached, b, b, nullptr);
  const int corners = graph_.StraightPath(a, b, straight_.data(), std::min(maxCorners, kMaxCorners));
  for (int i = 0; i < corners; i++) out[i] = {straight_[i * 3], straight_[i * 3 + 1], straight_[i * 3 + 2]};
  return corners;
}

}  // namespace fc
