// Ray and sphere casts: hit records, masks, triggers, misses, and casts that start inside.
#include <cmath>

#include "tests/physics/PhysicsTestUtil.h"

namespace fc {
namespace {

using namespace physics_test;

TEST(Raycast, HitRecordOnBoxTop) {
  Engine e;
  GameObject* floor = Floor(e, 0);
  RaycastHit hit;
  ASSERT_TRUE(e.module<PhysicsWorld>().Raycast({1, 5, 2}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object, floor);
  EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 5, 1e-3);
  EXPECT_NEAR(hit.point.x, 1, 1e-3);
  EXPECT_NEAR(hit.point.y, 0, 1e-3);
  EXPECT_NEAR(hit.point.z, 2, 1e-3);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3);
}

// One table of ray cases against a small scene: a box, a sphere, a capsule and a tilted box.
TEST(Raycast, TableOfShapes) {
  Engine e;
  Box(e, "Box", {0, 0, 0}, {2, 2, 2});
  Make<SphereCollider>(e, "Ball", {10, 0, 0}, [](SphereCollider& s) { s.radius = 1; });
  Make<CapsuleCollider>(e, "Pill", {20, 0, 0}, [](CapsuleCollider& c) {
    c.radius = 0.5f;
    c.height = 3;
  });
  Box(e, "Ramp", {30, 0, 0}, {4, 1, 4}, {0, 0, 30});  // rolled 30 degrees about z
  struct Case {
    const char* what;
    Vec3 origin, dir;
    float maxDistance;
    const char* object;  // nullptr: a miss
    float distance;
    Vec3 normal;
  };
  const float c30 = std::cos(30 * kDeg2Rad), s30 = std::sin(30 * kDeg2Rad);
  const Case cases[] = {
      {"box side", {-5, 0, 0}, {1, 0, 0}, 100, "Box", 4, {-1, 0, 0}},
      {"box from above", {0, 4, 0}, {0, -1, 0}, 100, "Box", 3, {0, 1, 0}},
      {"box beyond max distance", {-5, 0, 0}, {1, 0, 0}, 3.9f, nullptr, 0, {}},
      {"box just within max distance", {-5, 0, 0}, {1, 0, 0}, 4.01f, "Box", 4, {-1, 0, 0}},
      {"sphere", {10, 5, 0}, {0, -1, 0}, 100, "Ball", 4, {0, 1, 0}},
      {"sphere side", {10, 0, -5}, {0, 0, 2}, 100, "Ball", 4, {0, 0, -1}},
      {"capsule top", {20, 5, 0}, {0, -1, 0}, 100, "Pill", 3.5f, {0, 1, 0}},
      {"capsule side", {17, 1, 0}, {1, 0, 0}, 100, "Pill", 2.5f, {-1, 0, 0}},
      {"tilted box", {30, 5, 0}, {0, -1, 0}, 100, "Ramp", 5 - 0.5f / c30, {-s30, c30, 0}},
      {"straight past everything", {0, 10, 0}, {1, 0, 0}, 100, nullptr, 0, {}},
      {"from inside the box: ignores it", {0, 0, 0}, {1, 0, 0}, 100, "Ball", 9, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    hit.distance = 123;
    bool got = e.module<PhysicsWorld>().Raycast(c.origin, c.dir, hit, c.maxDistance);
    ASSERT_EQ(got, c.object != nullptr);
    ASSERT_EQ(static_cast<bool>(hit), got);
    if (!c.object) {
      EXPECT_EQ(hit.collider, nullptr);
      EXPECT_EQ(hit.object, nullptr);
      EXPECT_EQ(hit.distance, 0);
      continue;
    }
    EXPECT_EQ(hit.object->name(), c.object);
    EXPECT_NEAR(hit.distance, c.distance, 2e-3);
    Vec3 expected = c.origin + c.dir.normalized() * c.distance;
    EXPECT_NEAR(Distance(hit.point, expected), 0, 2e-3);
    EXPECT_NEAR(Distance(hit.normal, c.normal), 0, 5e-3);
  }
}

TEST(Raycast, LayerMasks) {
  Engine e;
  Box(e, "Ignored", {0, 0, 5}, {1, 1, 1}, {}, false, kIgnoreRaycastLayer);
  Box(e, "Behind", {0, 0, 10}, {1, 1, 1}, {}, false, 8);
  auto& w = e.module<PhysicsWorld>();
  struct Case {
    const char* what;
    LayerMask mask;
    const char* object;
  };
  const Case cases[] = {
      {"default layers skip layer 2", kDefaultRaycastLayers, "Behind"},
      {"every layer", -1, "Ignored"},
      {"only layer 2", 1 << 2, "Ignored"},
      {"only layer 8", 1 << 8, "Behind"},
      {"layers 0 and 1", 0b11, nullptr},
      {"nothing", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool got = w.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask);
    ASSERT_EQ(got, c.object != nullptr);
    if (got) EXPECT_EQ(hit.object->name(), c.object);
    RaycastHit sphereHit;
    got = w.SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, sphereHit, 100, c.mask);
    ASSERT_EQ(got, c.object != nullptr);
    if (got) EXPECT_EQ(sphereHit.object->name(), c.object);
  }
}

TEST(Raycast, LayerChangesAtRunTime) {
  Engine e;
  GameObject* box = Box(e, "Box", {0, 0, 5}, {1, 1, 1});
  RaycastHit hit;
  auto& w = e.module<PhysicsWorld>();
  EXPECT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  box->setLayer(kIgnoreRaycastLayer);
  EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST(Raycast, QueriesHitTriggersSetting) {
  Engine e;
  Box(e, "Zone", {0, 0, 5}, {1, 1, 1}, {}, true);
  Box(e, "Wall", {0, 0, 10}, {1, 1, 1});
  auto& w = e.module<PhysicsWorld>();
  for (bool hitTriggers : {true, false}) {
    SCOPED_TRACE(hitTriggers ? "queriesHitTriggers on" : "queriesHitTriggers off");
    w.queriesHitTriggers = hitTriggers;
    const char* expected = hitTriggers ? "Zone" : "Wall";
    RaycastHit hit;
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object->name(), expected);
    ASSERT_TRUE(w.SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object->name(), expected);
  }
}

TEST(SphereCast, HitRecord) {
  Engine e;
  GameObject* floor = Floor(e, 0);
  RaycastHit hit;
  ASSERT_TRUE(e.module<PhysicsWorld>().SphereCast({1, 3, 0}, 0.5f, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.object, floor);
  EXPECT_NEAR(hit.distance, 2.5f, 2e-3);  // the centre travels until the sphere touches
  EXPECT_NEAR(hit.point.y, 0, 2e-3);
  EXPECT_NEAR(hit.point.x, 1, 2e-3);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3);
  EXPECT_FALSE(e.module<PhysicsWorld>().SphereCast({1, 3, 0}, 0.5f, {0, -1, 0}, hit, 2.4f));
  EXPECT_EQ(hit.collider, nullptr);
}

TEST(SphereCast, AgainstAWallAtAnAngle) {
  Engine e;
  Box(e, "Wall", {5, 0, 0}, {1, 4, 20});
  RaycastHit hit;
  ASSERT_TRUE(e.module<PhysicsWorld>().SphereCast({0, 0, 0}, 1, Vec3{1, 0, 1}.normalized(), hit, 20));
  // The sphere touches the face x = 4.5 when its centre reaches x = 3.5.
  EXPECT_NEAR(hit.distance, 3.5f * std::sqrt(2.0f), 5e-3);
  EXPECT_NEAR(hit.point.x, 4.5f, 5e-3);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3);
}

// A sphere that starts overlapping a collider ignores it and meets what is beyond; one that
// starts just touching meets it at distance 0.
TEST(SphereCast, StartingOverlappingIgnoresThatCollider) {
  Engine e;
  Floor(e, 0);
  Box(e, "Pillar", {0, 1, 0}, {1, 2, 1});
  auto& w = e.module<PhysicsWorld>();
  RaycastHit hit;
  ASSERT_TRUE(w.SphereCast({0, 1, 0}, 0.4f, {0, -1, 0}, hit, 5));
  EXPECT_EQ(hit.object->name(), "Floor");
  EXPECT_NEAR(hit.distance, 0.6f, 2e-3);
  ASSERT_TRUE(w.SphereCast({0, 2.4f, 0}, 0.4f, {0, -1, 0}, hit, 5));  // touching the pillar's top
  EXPECT_EQ(hit.object->name(), "Pillar");
  EXPECT_NEAR(hit.distance, 0, 2e-3);
}

// A probe cast from inside a character's own capsule sees past it.
TEST(SphereCast, FromInsideAMoverSeesPastIt) {
  Engine e;
  Floor(e, 0);
  CharacterMover* m = Walker(e, {0, 1.08f, 0});
  auto& w = e.module<PhysicsWorld>();
  RaycastHit hit;
  ASSERT_TRUE(w.SphereCast({0, 1.08f - 0.5f, 0}, 0.5f, {0, -1, 0}, hit, 0.16f, -1));
  EXPECT_EQ(hit.object->name(), "Floor");
  EXPECT_NEAR(hit.distance, 0.08f, 2e-3);
  EXPECT_FALSE(w.SphereCast({0, 1.08f, 0}, 0.5f, {0, 1, 0}, hit, 4, -1));
  EXPECT_FALSE(w.Raycast({0, 1.08f, 0}, {0, 0, 1}, hit, 0.66f, -1));
  // From outside, casts meet the mover.
  ASSERT_TRUE(w.Raycast({0, 1, -5}, {0, 0, 1}, hit, 10, -1));
  EXPECT_EQ(hit.collider, m);
  EXPECT_NEAR(hit.distance, 4.5f, 2e-3);
}

TEST(Casts, FollowTransformsParentsAndScale) {
  Engine e;
  GameObject* parent = e.CreateObject("Parent");
  GameObject* box = Make<BoxCollider>(e, "Box", {0, 0, 5}, [](BoxCollider& b) { b.size = {1, 1, 1}; }, {}, 0,
                                      &parent->transform());
  auto& w = e.module<PhysicsWorld>();
  RaycastHit hit;
  ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
  parent->transform().SetPosition({0, 0, 2});  // the child moves with its parent
  ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3);
  parent->transform().SetLocalScale({1, 1, 2});  // and scales: position 2 + 5*2 = 12, half depth 1
  ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 11, 1e-3);
  parent->transform().SetLocalScale({1, 1, 1});
  parent->transform().SetEulerAngles({0, 90, 0});  // child now at x = 5 from the parent
  EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  ASSERT_TRUE(w.Raycast({0, 0, 2}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
  // The box's center is in its object's axes and scale.
  box->GetComponent<BoxCollider>()->center = {0, 0, 1};
  box->transform().SetLocalPosition({0, 0, 5});  // fields are re-read when the transform changes
  ASSERT_TRUE(w.Raycast({0, 0, 2}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3);
}

TEST(Casts, DisabledAndDestroyedCollidersAreGone) {
  Engine e;
  GameObject* box = Box(e, "Box", {0, 0, 5}, {1, 1, 1});
  auto& w = e.module<PhysicsWorld>();
  RaycastHit hit;
  box->GetComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  box->GetComponent<BoxCollider>()->setEnabled(true);
  EXPECT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  box->SetActive(false);
  EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  box->SetActive(true);
  EXPECT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  e.Destroy(box);
  e.Frame(kStep);
  EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// The colliders of one object share the watch on its transform: the rest keep following it
// when one goes, also when it goes with a move still waiting to be synced.
TEST(Casts, AnObjectsOtherCollidersFollowItWhenOneGoes) {
  Engine e;
  GameObject* o = Box(e, "Both", {0, 0, 0}, {1, 1, 1});
  auto* box = o->GetComponent<BoxCollider>();
  auto* ball = o->AddComponent<SphereCollider>();
  ball->center = {0, 0, 3};
  auto& w = e.module<PhysicsWorld>();
  RaycastHit hit;
  auto hitAt = [&](float x, Collider* expected) {
    return w.Raycast({x, 5, 0}, {0, -1, 0}, hit) && hit.collider == expected && std::fabs(hit.point.y - 0.5f) < 1e-3f;
  };
  ASSERT_TRUE(w.Raycast({0, 5, 0}, {0, -1, 0}, hit));
  o->transform().SetPosition({2, 0, -3});  // the ball at x = 2, z = 0; waits to be synced
  box->setEnabled(false);
  EXPECT_TRUE(hitAt(2, ball));
  o->transform().SetPosition({4, 0, -3});
  EXPECT_TRUE(hitAt(4, ball));
  box->setEnabled(true);
  o->transform().SetPosition({6, 0, -3});
  EXPECT_TRUE(hitAt(6, ball));
  ASSERT_TRUE(w.Raycast({6, 5, -3}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, box);
  ball->setEnabled(false);
  o->transform().SetPosition({8, 0, 0});
  ASSERT_TRUE(w.Raycast({8, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, box);
}

TEST(Casts, UnchangedCollidersAreNotSyncedAgain) {
  Engine e;
  for (int i = 0; i < 100; i++) Box(e, "Box" + std::to_string(i), {float(i) * 2, 0, 0}, {1, 1, 1});
  auto& w = e.module<PhysicsWorld>();
  RaycastHit hit;
  w.Raycast({0, 5, 0}, {0, -1, 0}, hit);
  long long before = w.stats().syncedTransforms;
  for (int f = 0; f < 10; f++) e.Frame(kStep);
  w.Raycast({0, 5, 0}, {0, -1, 0}, hit);
  EXPECT_EQ(w.stats().syncedTransforms, before);
  e.FindActiveByName("Box7")->transform().Translate({0, 1, 0});
  w.Raycast({0, 5, 0}, {0, -1, 0}, hit);
  EXPECT_EQ(w.stats().syncedTransforms, before + 1);
}

}  // namespace
}  // namespace fc

namespace fc {
namespace {
using namespace physics_test;

// Objects that moved since the last sync and are then destroyed or disabled, and an engine that
// goes away with everything still in the world.
TEST(PhysicsWorld, LeavesCleanlyWhateverItsState) {
  Engine e;
  Floor(e, 0);
  GameObject* a = Box(e, "A", {0, 1, 0}, {1, 1, 1});
  GameObject* b = Box(e, "B", {3, 1, 0}, {1, 1, 1}, {}, true);
  CharacterMover* m = Walker(e, {6, 1.08f, 0});
  AddRigidbody(*Box(e, "C", {9, 3, 0}, {1, 1, 1}));
  e.Frame(kStep);
  a->transform().Translate({0, 0, 1});  // queued for sync...
  e.Destroy(a);                         // ...and gone before it
  b->transform().Translate({0, 0, 1});
  b->SetActive(false);
  m->transform().Translate({0, 0, 1});
  e.Frame(kStep);
  RaycastHit hit;
  EXPECT_FALSE(e.module<PhysicsWorld>().Raycast({0, 1, -5}, {0, 0, 1}, hit, 10));
  b->SetActive(true);
  e.Frame(kStep);
  EXPECT_TRUE(e.module<PhysicsWorld>().Raycast({3, 1, -5}, {0, 0, 1}, hit, 10));
  // The engine is freed with the rest still in the world.
}
}  // namespace
}  // namespace fc
