// The scene components the renderer reads (engine/scene): their fields, the active camera and
// its view, the built-in meshes and the matrices. None of it needs a window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Mat4.h"
#include "engine/scene/MeshData.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/WorldBounds.h"

namespace fc {
namespace {

Json Scene(const std::string& objects) { return Json::parse(R"({"name": "Scene", "objects": [)" + objects + "]}"); }

// ---------------------------------------------------------------- components

TEST(MeshRenderer, ReadsItsMeshAndColourFromTheScene) {
  Engine engine;
  engine.LoadSceneNow(Scene(R"({"name": "Pill", "components": {"MeshRenderer": {"mesh": "capsule", "color": [0.1, 0.2, 0.3, 1]}}},
                             {"name": "Box", "components": {"MeshRenderer": {}}},
                             {"name": "Card", "components": {"SpriteRenderer": {"color": [1, 0, 0, 0.5]}}})"),
                      "test");
  const auto* pill = engine.FindActiveByName("Pill")->GetComponent<MeshRenderer>();
  EXPECT_EQ(pill->primitive(), PrimitiveMesh::Capsule);
  EXPECT_EQ(pill->mesh(), "capsule");
  EXPECT_EQ(pill->color, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(engine.FindActiveByName("Box")->GetComponent<MeshRenderer>()->primitive(), PrimitiveMesh::Cube);
  EXPECT_EQ(engine.FindActiveByName("Card")->GetComponent<SpriteRenderer>()->color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(MeshRenderer::StaticClass().field("mesh")->get(*pill), "capsule");
}

TEST(MeshRenderer, AnUnknownMeshIsABadSceneNamingTheField) {
  const Json scene = Scene(R"({"name": "Donut", "components": {"MeshRenderer": {"mesh": "torus"}}})");
  try {
    SceneLoader::Check(scene, "donut.json");
    FAIL() << "no error";
  } catch (const SceneError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("mesh"), std::string::npos) << what;
    EXPECT_NE(what.find("torus"), std::string::npos) << what;
  }
}

// Wide screens keep the authored vertical view; tall ones widen it to keep what a 16:9 screen
// shows left and right, up to the widest view.
TEST(Camera, TheVerticalViewWidensOnScreensTallerThanSixteenByNine) {
  Camera camera;
  camera.fieldOfView = 60;
  struct Case {
    float width, height, degrees;
  } cases[] = {
      {1280, 720, 60},
      {2400, 1080, 60},
      {1920, 1080, 60},
      {800, 600, 75.18f},    // 4:3: 2 atan(tan 30 * (16/9) / (4/3))
      {1080, 2400, 120},     // portrait: as wide as it goes
      {720, 720, 91.49f},
  };
  for (const Case& c : cases) EXPECT_NEAR(camera.VerticalFieldOfView(c.width / c.height), c.degrees, 0.05f) << c.width;
  camera.fieldOfView = 130;  // already wider than the limit: kept
  EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(0.45f), 130);
}

TEST(Camera, DefaultsAndTheCameraOnThePlayerComesFirst) {
  Engine engine;
  engine.LoadSceneNow(Scene(R"({"name": "Overview", "components": {"Camera": {"fieldOfView": 40}}},
                             {"name": "Player", "tag": "Player", "children": [{"name": "Eyes", "components": {"Camera": {}}}]})"),
                      "test");
  Camera* main = Camera::Main(engine);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->name(), "Eyes");
  EXPECT_FLOAT_EQ(main->fieldOfView, 60);
  engine.FindActiveByName("Player")->SetActive(false);
  ASSERT_NE(Camera::Main(engine), nullptr);
  EXPECT_EQ(Camera::Main(engine)->name(), "Overview");
}

// ---------------------------------------------------------------- meshes and matrices

void ExpectBounds(const MeshData& m, Vec3 lo, Vec3 hi) {
  EXPECT_NEAR(m.boundsMin.x, lo.x, 1e-4f);
  EXPECT_NEAR(m.boundsMin.y, lo.y, 1e-4f);
  EXPECT_NEAR(m.boundsMin.z, lo.z, 1e-4f);
  EXPECT_NEAR(m.boundsMax.x, hi.x, 1e-4f);
  EXPECT_NEAR(m.boundsMax.y, hi.y, 1e-4f);
  EXPECT_NEAR(m.boundsMax.z, hi.z, 1e-4f);
}

TEST(MeshData, ThePrimitivesHaveTheSizesOfCommonEngines) {
  ExpectBounds(MeshData::Cube(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
  ExpectBounds(MeshData::Sphere(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
  ExpectBounds(MeshData::Capsule(), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f});
  ExpectBounds(MeshData::Cylinder(), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f});
  ExpectBounds(MeshData::Plane(), {-5, 0, -5}, {5, 0, 5});
  ExpectBounds(MeshData::Quad(), {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0});
}

TEST(MeshData, TrianglesAreWholeAndNormalsAreUnitLengthAndPointOutwards) {
  for (int i = 0; i < 5; i++) {
    const MeshData m = MeshData::Build(static_cast<PrimitiveMesh>(i));
    SCOPED_TRACE(PrimitiveMeshName(static_cast<PrimitiveMesh>(i)));
    ASSERT_FALSE(m.indices.empty());
    EXPECT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t index : m.indices) ASSERT_LT(index, m.vertices.size());
    for (const MeshVertex& v : m.vertices) {
      EXPECT_NEAR(v.normal.length(), 1, 1e-4f);
      // Every built-in shape is convex about its centre (the plane faces up).
      if (i != static_cast<int>(PrimitiveMesh::Plane) && v.position.sqrLength() > 1e-6f) {
        EXPECT_GE(Dot(v.normal, v.position), -1e-4f);
      }
    }
  }
  for (const MeshVertex& v : MeshData::Plane().vertices) EXPECT_EQ(v.normal, Vec3::up());
}

TEST(Mat4, TheCameraSeesWhatLiesAlongItsForwardAxis) {
  const Mat4 proj = Mat4::Perspective(60, 16.0f / 9, 0.3f, 1000);
  const Mat4 vp = proj * Mat4::View({0, 1, 0}, Quat::identity());
  const Vec3 ahead = vp.TransformPoint({0, 1, 10});
  EXPECT_NEAR(ahead.x, 0, 1e-5f);
  EXPECT_NEAR(ahead.y, 0, 1e-5f);
  EXPECT_GT(ahead.z, -1);
  EXPECT_LT(ahead.z, 1);
  EXPECT_GT(vp.TransformPoint({3, 1, 10}).x, 0);   // +x is to the right
  EXPECT_GT(vp.TransformPoint({0, 3, 10}).y, 0);   // +y is up
  EXPECT_NEAR(vp.TransformPoint({0, 1, 0.3f}).z, -1, 1e-4f);
  EXPECT_NEAR(vp.TransformPoint({0, 1, 1000}).z, 1, 1e-4f);
  // A camera turned by a yaw of 90 degrees looks along +x.
  const Mat4 turned = proj * Mat4::View({0, 0, 0}, Quat::Euler(0, 90, 0));
  const Vec3 side = turned.TransformPoint({10, 0, 0});
  EXPECT_NEAR(side.x, 0, 1e-4f);
  EXPECT_GT(side.z, -1);
  EXPECT_LT(side.z, 1);
  // A positive pitch looks down: a point below the eye comes to the middle.
  const Mat4 down = proj * Mat4::View({0, 0, 0}, Quat::Euler(45, 0, 0));
  EXPECT_NEAR(down.TransformPoint({0, -10, 10}).y, 0, 1e-4f);
}

TEST(Mat4, TRSScalesThenTurnsThenMoves) {
  const Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 1, 1});
  const Vec3 p = m.TransformPoint({1, 0, 0});  // scaled to (2,0,0), turned to (0,0,-2), moved
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
  EXPECT_NEAR(p.z, 1, 1e-5f);
  const Mat4 o = Mat4::Ortho(200, 100);
  EXPECT_NEAR(o.TransformPoint({0, 0, 0}).x, -1, 1e-6f);
  EXPECT_NEAR(o.TransformPoint({200, 100, 0}).y, 1, 1e-6f);
}

// Back faces are culled, so every triangle must wind counter-clockwise about its corners'
// normals, at every level of detail.
TEST(MeshData, EveryTriangleWindsCounterClockwiseAboutItsNormals) {
  std::vector<std::pair<std::string, MeshData>> meshes = {{"cube", MeshData::Cube()}, {"plane", MeshData::Plane()},
                                                          {"quad", MeshData::Quad()}};
  for (PrimitiveMesh round : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder})
    for (int segments : {32, 16, 8})
      meshes.emplace_back(std::string(PrimitiveMeshName(round)) + std::to_string(segments), MeshData::Build(round, segments));
  for (const auto& [name, m] : meshes) {
    int wound = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
      const Vec3 face = Cross(b.position - a.position, c.position - a.position);
      if (face.sqrLength() < 1e-12f) continue;  // a sliver at a pole
      EXPECT_GT(Dot(face, a.normal + b.normal + c.normal), 0) << name << " triangle " << t / 3;
      wound++;
    }
    EXPECT_GT(wound, 0) << name;
  }
  // Fewer segments, fewer triangles.
  EXPECT_LT(MeshData::Build(PrimitiveMesh::Sphere, 8).indices.size(), MeshData::Build(PrimitiveMesh::Sphere, 16).indices.size());
  EXPECT_EQ(MeshData::Build(PrimitiveMesh::Sphere).indices.size(), MeshData::Sphere().indices.size());
}

// The bounds are remade when the object (or a parent) moves or the mesh changes, and only then.
TEST(WorldBounds, FollowTheTransformAndAreKeptWhileItStands) {
  Engine engine;
  engine.LoadSceneNow(Scene(R"({"name": "Parent", "children": [
                               {"name": "Box", "position": [0, 0, 10], "scale": [2, 4, -2], "components": {"MeshRenderer": {}}}]})"),
                      "test");
  auto* box = engine.FindActiveByName("Box")->GetComponent<MeshRenderer>();
  Transform& t = box->transform();
  const MeshData cube = MeshData::Cube();
  const WorldBounds& b = box->worldBounds.Refresh(t, cube.boundsMin, cube.boundsMax);
  EXPECT_EQ(b.center, (Vec3{0, 0, 10}));
  EXPECT_NEAR(b.radius, std::sqrt(1 + 4 + 1.0f), 1e-5f);
  EXPECT_TRUE(b.mirrored);
  EXPECT_EQ(b.inverseScale, (Vec3{0.5f, 0.25f, -0.5f}));
  t.hasChanged = false;  // as the backend does once it has read the object
  // Standing still, the bounds are kept even if asked with other mesh bounds.
  EXPECT_EQ(box->worldBounds.Refresh(t, Vec3{-9, -9, -9}, Vec3{9, 9, 9}).radius, b.radius);
  engine.FindActiveByName("Parent")->transform().SetPosition({5, 0, 0});
  EXPECT_EQ(box->worldBounds.Refresh(t, cube.boundsMin, cube.boundsMax).center, (Vec3{5, 0, 10}));
  t.hasChanged = false;
  box->SetMesh("capsule");
  const MeshData capsule = MeshData::Capsule();
  EXPECT_NEAR(box->worldBounds.Refresh(t, capsule.boundsMin, capsule.boundsMax).radius, std::sqrt(1 + 16 + 1.0f), 1e-5f);
}

}  // namespace
}  // namespace fc
