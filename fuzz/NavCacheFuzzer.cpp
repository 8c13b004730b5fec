// Navigation-mesh cache files: bytes in the place of the one file a layout is kept in, then the
// layout's mesh built. Whatever the bytes, the mesh must be the layout's own (as a build from
// nothing gives it) and the file, afterwards, that mesh's file byte for byte: a file that is not
// it is refused, removed and written anew. The first byte picks the damage: the bytes as they
// are, or the layout's own file (or another layout's, under this one's name) with bytes changed
// at the places the rest of the input names, or cut short.
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "engine/core/Paths.h"
#include "engine/nav/NavMesh.h"
#include "fuzz/FuzzSupport.h"

using namespace fc;
using namespace fc::fuzz;

namespace {

namespace fs = std::filesystem;

// A floor of w x d metres with a block on it: two small layouts, built in a few milliseconds.
NavGeometry Layout(float w, float d) {
  NavGeometry g;
  g.vertices = {-w / 2, 0, -d / 2, w / 2, 0, -d / 2, w / 2, 0, d / 2, -w / 2, 0, d / 2,
                -1, 0, -1, 1, 0, -1, 1, 2, -1, -1, 2, -1, -1, 0, 1, 1, 0, 1, 1, 2, 1, -1, 2, 1};
  g.triangles = {0, 2, 1, 0, 3, 2, 7, 10, 6, 7, 11, 10, 4, 5, 6, 4, 6, 7, 8, 10, 9, 8, 11, 10,
                 4, 7, 11, 4, 11, 8, 5, 9, 10, 5, 10, 6};
  return g;
}

struct Fixture {
  FuzzFolder folder{"nav"};
  NavGeometry layout = Layout(20, 20), other = Layout(30, 12);
  std::string file, bytes, otherBytes;
  int polygons = 0;
  long refused = 0, taken = 0;

  Fixture() {
    NavMesh::SetBuildThreads(1);  // the fuzzer's process is one of many
    NavMesh::SetCacheFolder(folder.Path("other"));
    otherBytes = Only(folder.Path("other"), other);
    NavMesh::SetCacheFolder(folder.Path("cache"));
    bytes = Only(folder.Path("cache"), layout);
    file = fs::directory_iterator(folder.Path("cache"))->path().string();
    NavMesh::ClearCache();
    polygons = NavMesh::Build(layout, {})->polygonCount();
    Require(NavMesh::lastBuildCached(), "a kept mesh is not taken");
  }
  ~Fixture() { std::fprintf(stderr, "stat::nav_cache_refused: %ld\nstat::nav_cache_taken: %ld\n", refused, taken); }

  // Builds the layout into an empty folder and returns its one file's bytes.
  static std::string Only(const std::string& folder, const NavGeometry& g) {
    NavMesh::ClearCache();
    Require(NavMesh::Build(g, {}) != nullptr, "the layout has no mesh");
    std::string read;
    Require(ReadWholeFile(fs::directory_iterator(folder)->path().string(), 1 << 30, read).empty(), "no file kept");
    return read;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture f;
  if (size == 0) return 0;
  std::string put;
  const int mode = data[0] % 4;
  const std::string rest = Bytes(data + 1, size - 1);
  if (mode == 0) {
    put = rest;
  } else if (mode == 3) {
    put = f.bytes.substr(0, rest.empty() ? 0 : (static_cast<unsigned char>(rest[0]) * 251u) % f.bytes.size());
  } else {
    put = mode == 1 ? f.bytes : f.otherBytes;
    // Three bytes a change: where (two, over the whole file) and what is put there.
    for (size_t i = 0; i + 3 <= rest.size(); i += 3) {
      const size_t at = (static_cast<unsigned char>(rest[i]) | static_cast<unsigned char>(rest[i + 1]) << 8) * 65537u %
                        put.size();
      put[at] = rest[i + 2];
    }
  }
  {
    std::FILE* out = std::fopen(f.file.c_str(), "wb");
    Require(out && std::fwrite(put.data(), 1, put.size(), out) == put.size() && std::fclose(out) == 0, "cannot write");
  }
  NavMesh::ClearCache();
  const std::shared_ptr<NavMesh> mesh = NavMesh::Build(f.layout, {});
  (NavMesh::lastBuildCached() ? f.taken : f.refused)++;
  Require(mesh != nullptr, "no mesh for the layout");
  Require(mesh->polygonCount() == f.polygons, "another mesh than the layout's",
          std::to_string(mesh->polygonCount()) + " polygons, not " + std::to_string(f.polygons));
  Vec3 on;
  Require(mesh->NearestPoint({5, 0, 5}, on, 1) && mesh->NearestPoint({-9, 0, -9}, on, 1), "the floor is not on it");
  Vec3 corners[16];
  Require(mesh->FindPath({-8, 0, -8}, {8, 0, 8}, corners, 16) >= 2, "no path across the floor");
  std::string after;
  Require(ReadWholeFile(f.file, 1 << 30, after).empty() && after == f.bytes, "the file is not the layout's mesh after");
  return 0;
}
