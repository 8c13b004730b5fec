// Rigid bodies: added at run time, impulses, kinematic bodies, gravity, resting on the floor.
#include <memory>
#include <vector>

#include "tests/physics/PhysicsTestUtil.h"

namespace fc {
namespace {

using namespace physics_test;

GameObject* Crate(Engine& e, Vec3 at) {
  return Make<BoxCollider>(e, "Crate", at, [](BoxCollider& b) { b.size = {1, 1, 1}; });
}

TEST(Rigidbody, AddRigidbodyTwiceGivesOne) {
  Engine e;
  GameObject* crate = Crate(e, {0, 5, 0});
  Rigidbody* a = AddRigidbody(*crate);
  Rigidbody* b = AddRigidbody(*crate);
  EXPECT_EQ(a, b);
  EXPECT_EQ(crate->GetComponents<Rigidbody>().size(), 1u);
}

TEST(Rigidbody, GravityFallsOntoTheFloorAndRests) {
  Engine e;
  Floor(e, 0);
  GameObject* crate = Crate(e, {0, 5, 0});
  AddRigidbody(*crate);
  float last = crate->transform().position().y;
  e.Frame(kStep);
  EXPECT_LT(crate->transform().position().y, last);
  for (int i = 0; i < 250; i++) e.Frame(kStep);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(crate->GetComponent<Rigidbody>()->velocity().length(), 0.05f);
  // Casts meet the body where it came to rest.
  RaycastHit hit;
  ASSERT_TRUE(e.module<PhysicsWorld>().Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object, crate);
  EXPECT_NEAR(hit.point.y, 1, 0.03f);
}

TEST(Rigidbody, TableOfBodies) {
  struct Case {
    const char* what;
    bool kinematic, gravity;
    Vec3 impulse;
    Vec3 expectedVelocity;  // after the impulse and one second (no floor, no drag)
  };
  const Case cases[] = {
      {"dynamic falls", false, true, {}, {0, -9.81f, 0}},
      {"impulse moves it", false, false, {5, 0, 0}, {5, 0, 0}},
      {"impulse and gravity", false, true, {0, 0, 3}, {0, -9.81f, 3}},
      {"kinematic stays", true, true, {5, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    GameObject* crate = Crate(e, {0, 100, 0});
    Rigidbody* r = AddRigidbody(*crate);
    r->useGravity = c.gravity;
    r->setKinematic(c.kinematic);
    r->mass = 1;
    e.Frame(kStep);  // settings apply at the step
    Vec3 start = crate->transform().position();
    Vec3 startVelocity = r->velocity();
    r->AddForce(c.impulse, ForceMode::Impulse);
    for (int i = 0; i < 50; i++) e.Frame(kStep);
    Vec3 v = r->velocity() - startVelocity;
    EXPECT_NEAR(v.x, c.expectedVelocity.x, 0.05f);
    EXPECT_NEAR(v.y, c.expectedVelocity.y, 0.15f);
    EXPECT_NEAR(v.z, c.expectedVelocity.z, 0.05f);
    Vec3 moved = crate->transform().position() - start;
    if (c.kinematic) {
      EXPECT_LT(moved.length(), 1e-5f);
    } else {
      EXPECT_GT(moved.length(), 1);
    }
  }
}

TEST(Rigidbody, ImpulseScalesWithMass) {
  Engine e;
  GameObject* crate = Crate(e, {0, 100, 0});
  Rigidbody* r = AddRigidbody(*crate);
  r->useGravity = false;
  r->mass = 4;
  e.Frame(kStep);
  r->AddForce({8, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(r->velocity().x, 2, 1e-4);
  r->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(r->velocity().x, 3, 1e-4);
}

TEST(Rigidbody, KinematicFollowsItsTransformAndPushes) {
  Engine e;
  Floor(e, 0);
  GameObject* pusher = Crate(e, {-3, 0.5f, 0});
  Rigidbody* kin = AddRigidbody(*pusher);
  kin->setKinematic(true);
  GameObject* crate = Crate(e, {0, 0.5f, 0});
  crate->setName("Pushed");
  AddRigidbody(*crate);
  for (int i = 0; i < 20; i++) e.Frame(kStep);
  for (int i = 0; i < 100; i++) {
    pusher->transform().Translate({0.05f, 0, 0});
    e.Frame(kStep);
  }
  EXPECT_NEAR(pusher->transform().position().x, 2, 1e-4);
  EXPECT_GT(crate->transform().position().x, 2.5f);  // pushed ahead of it
  // Back to dynamic: it falls when lifted.
  pusher->transform().SetPosition({-10, 5, 0});
  kin->setKinematic(false);
  for (int i = 0; i < 20; i++) e.Frame(kStep);
  EXPECT_LT(pusher->transform().position().y, 4.5f);
}

TEST(Rigidbody, DroppedItemKeepsItsBodyAndColliders) {
  // As the survival character drops an item: add a body at run time, push it with an impulse.
  Engine e;
  Floor(e, 0);
  GameObject* item = Crate(e, {0, 1.5f, 0});
  Rigidbody* r = AddRigidbody(*item);
  r->AddForce(Vec3{0, 0, 1} * 2, ForceMode::Impulse);
  for (int i = 0; i < 100; i++) e.Frame(kStep);
  Vec3 p = item->transform().position();
  EXPECT_GT(p.z, 0.5f);
  EXPECT_NEAR(p.y, 0.5f, 0.05f);
  // Removing the body leaves the collider standing where the body left it.
  e.Destroy(r);
  e.Frame(kStep);
  RaycastHit hit;
  ASSERT_TRUE(e.module<PhysicsWorld>().Raycast({p.x, 5, p.z}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.object, item);
}

TEST(Rigidbody, ScenesWithoutDynamicBodiesAreNotSimulated) {
  Engine e;
  Floor(e, 0);
  auto& w = e.module<PhysicsWorld>();
  for (int i = 0; i < 5; i++) e.Frame(kStep);
  EXPECT_EQ(w.stats().simulatedSteps, 0);
  AddRigidbody(*Crate(e, {0, 3, 0}));
  for (int i = 0; i < 5; i++) e.Frame(kStep);
  EXPECT_EQ(w.stats().simulatedSteps, 5);
}

// Bullet's ready pools of contacts and pair algorithms are small; a world with more touching pairs
// takes the rest from the heap, rests them all alike, and frees both kinds at exit.
TEST(Rigidbody, MoreTouchingPairsThanReadyPoolsRestAlike) {
  auto e = std::make_unique<Engine>();
  Floor(*e, 0, 30);
  std::vector<GameObject*> crates;
  for (int x = 0; x < 20; x++)
    for (int z = 0; z < 20; z++) {
      crates.push_back(Crate(*e, {x * 2.5f - 24, 1.5f, z * 2.5f - 24}));
      AddRigidbody(*crates.back());
    }
  for (int i = 0; i < 150; i++) e->Frame(kStep);
  for (GameObject* crate : crates) EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  e.reset();
}

// A scene with rigid bodies goes away at exit without touching what it already freed: the
// colliders a body took over, and the parents a body on a child reads its place from.
TEST(Rigidbody, ScenesWithBodiesTearDownCleanly) {
  const char* scenes[] = {
      R"({"objects": [{"components": {"Rigidbody": {}, "BoxCollider": {}}}]})",
      R"({"objects": [{"components": {"BoxCollider": {}, "Rigidbody": {}}}]})",
      R"({"objects": [{"name": "Car", "position": [0, 2, 0], "components": {"BoxCollider": {}}, "children": [
          {"name": "Body", "rotation": [0, 30, 0], "components": {"Rigidbody": {}, "BoxCollider": {}}}]}]})",
      R"({"objects": [{"name": "Car", "components": {"Rigidbody": {}}, "children": [
          {"name": "Wheel", "components": {"SphereCollider": {}}}]}]})",
  };
  for (const char* scene : scenes) {
    SCOPED_TRACE(scene);
    auto e = std::make_unique<Engine>();
    e->LoadSceneNow(Json::parse(scene), "test.json");
    for (int i = 0; i < 3; i++) e->Frame(kStep);
    e.reset();
  }
}

}  // namespace
}  // namespace fc
