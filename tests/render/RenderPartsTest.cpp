// The parts of engine/render that need no window: the components, the built-in meshes, the
// matrices, the font, and the key names' buttons.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>

#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SdlKeys.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"

namespace fc {
namespace {

Json Scene(const std::string& objects) { return Json::parse(R"({"name": "Render", "objects": [)" + objects + "]}"); }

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

// ---------------------------------------------------------------- font

TEST(Font, TheShippedFontMeasuresText) {
  Font font;
  std::string error;
  ASSERT_TRUE(font.Load(DataPath("assets/fonts/DejaVuSans.ttf"), &error)) << error;
  const float hello = font.Measure("Hello", 24);
  EXPECT_GT(hello, 24);
  EXPECT_LT(hello, 24 * 5);
  EXPECT_GT(font.Measure("Hello World", 24), hello);
  EXPECT_NEAR(font.Measure("Hello", 48), 2 * hello, hello * 0.1f);
  const FontAtlas& atlas = font.Atlas(24);
  EXPECT_GT(atlas.width, 0);
  EXPECT_EQ(atlas.bitmap.size(), static_cast<size_t>(atlas.width) * atlas.height);
  EXPECT_GT(Font::Glyph(atlas, 0x11F).advance, 0);  // ğ
  EXPECT_GT(Font::Glyph(atlas, 0x20BA).advance, 0);  // the lira sign
}

// Text too long for its box is drawn smaller until it fits: a long amount in a small panel.
TEST(Font, TextShrinksToFitItsBoxAndNoFurtherThanTheSmallestSize) {
  Font font;
  std::string error;
  ASSERT_TRUE(font.Load(DataPath("assets/fonts/DejaVuSans.ttf"), &error)) << error;
  struct Case {
    const char* text;
    float width, height, size, smallest;
    bool shrinks;
  } cases[] = {
      {"$ 12", 200, 60, 36, 9, false},             // fits as it is
      {"$ 1,234,567", 120, 60, 36, 9, true},       // one word wider than the box
      {"Buy the car for $ 1,234,567 now", 400, 40, 36, 9, true},  // wraps to lines too tall
      {"$ 1,234,567,890,123", 10, 60, 36, 9, true},  // cannot fit: the smallest size
      // Sizes from outside at a float's end, or made infinite by a canvas's scale: bounded steps.
      {"Welcome", 300, 80, 3.4e38f, 9, true},
      {"Welcome", 300, 80, std::numeric_limits<float>::infinity(), 9, true},
      {"Welcome", 3.4e38f, 3.4e38f, std::numeric_limits<float>::infinity(), 9, true},
  };
  for (const Case& c : cases) {
    std::vector<FontLine> lines;
    const float size = font.FitSize(c.text, c.width, c.height, c.size, c.smallest, lines);
    EXPECT_EQ(size < c.size, c.shrinks) << c.text;
    EXPECT_LE(size, Font::kLargestSize) << c.text;
    ASSERT_FALSE(lines.empty()) << c.text;
    float widest = 0;
    for (const FontLine& line : lines) widest = std::max(widest, line.width);
    if (size > c.smallest) {
      EXPECT_LE(widest, c.width) << c.text;
      EXPECT_LE(font.BlockHeight(lines.size(), size), c.height) << c.text;
      // And not smaller than it had to be: a tenth larger would not fit.
      if (c.shrinks && size < Font::kLargestSize) {
        std::vector<FontLine> larger;
        font.BreakLines(c.text, c.width, size / 0.9f, larger);
        float wider = 0;
        for (const FontLine& line : larger) wider = std::max(wider, line.width);
        EXPECT_TRUE(wider > c.width || font.BlockHeight(larger.size(), size / 0.9f) > c.height) << c.text;
      }
    } else {
      EXPECT_EQ(size, c.smallest) << c.text;
    }
  }
}

TEST(Font, AMissingFileIsRefusedWithItsName) {
  Font font;
  std::string error;
  EXPECT_FALSE(font.Load("/nonexistent/Nothing.ttf", &error));
  EXPECT_NE(error.find("/nonexistent/Nothing.ttf"), std::string::npos);
  EXPECT_FALSE(font.loaded());
}

TEST(Font, DecodesUtf8AndReplacesBadBytes) {
  const std::string text = "a\xC4\x9F\xE2\x82\xAC\xF0\x9F\x98\x80\xFF";  // a ğ € 😀 and a bad byte
  std::vector<unsigned> got;
  for (size_t i = 0; i < text.size();) got.push_back(Font::NextCodepoint(text, i));
  EXPECT_EQ(got, (std::vector<unsigned>{'a', 0x11F, 0x20AC, 0x1F600, 0xFFFD}));
  const std::string cut = "\xE2\x82";
  size_t i = 0;
  EXPECT_EQ(Font::NextCodepoint(cut, i), 0xFFFDu);
  EXPECT_EQ(i, cut.size());
}

// ---------------------------------------------------------------- keys

TEST(SdlKeys, KeysGetTheNamesInputKnows) {
  EXPECT_STREQ(KeyNameOf(SDL_SCANCODE_W), "W");
  EXPECT_STREQ(KeyNameOf(SDL_SCANCODE_SPACE), "Space");
  EXPECT_STREQ(KeyNameOf(SDL_SCANCODE_LSHIFT), "LeftShift");
  EXPECT_STREQ(KeyNameOf(SDL_SCANCODE_ESCAPE), "Escape");
  EXPECT_STREQ(KeyNameOf(SDL_SCANCODE_0), "0");
  EXPECT_STREQ(KeyNameOf(SDL_SCANCODE_UP), "Up");
  EXPECT_EQ(KeyNameOf(SDL_SCANCODE_CAPSLOCK), nullptr);
  for (int code = 0; code < SDL_NUM_SCANCODES; code++) {
    if (const char* name = KeyNameOf(static_cast<SDL_Scancode>(code))) {
      EXPECT_TRUE(Input::IsKeyName(name)) << name;
    }
  }
}

}  // namespace
}  // namespace fc
