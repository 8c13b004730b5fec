// Spheres and upright capsules swept at boxes: the world's own answer (exact where it can be)
// against Bullet's sweep of the same pair, over many paths near, onto, along and past a box.
#include <random>

#include "tests/physics/PhysicsTestUtil.h"

namespace fc {
namespace {

using namespace physics_test;

// Fires seeded pseudo-random sweeps at one box at a time and checks that the world's query and
// Bullet's own single-object sweep report the same hit. Each test builds a level and a turned box
// and passes both to the comparison with one shape. Both answers are reduced to the same record,
// so distances compare in world units, not fractions.
struct Result {
  bool hit;
  float distance;  // along the path
  btVector3 normal, point;
};

Result Of(const btCollisionWorld::ClosestConvexResultCallback& cb, float length) {
  // A fraction of 0.25 on a path 2 long gives 0.5. After a miss, the normal and point hold nothing
  // meaningful.
  return {cb.hasHit(), float(cb.m_closestHitFraction) * length, cb.m_hitNormalWorld, cb.m_hitPointWorld};
}

void ExpectSameAsBullet(Engine& e, GameObject& box, const btConvexShape& shape) {
  auto& w = e.module<PhysicsWorld>().impl();
  w.Flush();
  btCollisionObject* co = static_cast<physics::Body*>(box.GetComponent<BoxCollider>()->body)->co.get();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> around(-2.5f, 2.5f), reach(0.01f, 3);
  int hits = 0;
  for (int i = 0; i < 3000; i++) {
    // Offsets are in the box's own axes, so starts turn with it and some lie inside it.
    const btVector3 from = co->getWorldTransform()(btVector3(around(random), around(random), around(random)));
    btVector3 dir(around(random), around(random), around(random));
    if (i % 3 == 0) dir = co->getWorldTransform().getOrigin() - from;  // straight at the box
    if (dir.fuzzyZero()) continue;
    const btVector3 to = from + dir.normalized() * reach(random);
    const float length = float((to - from).length());
    btCollisionWorld::ClosestConvexResultCallback ours(from, to), bullet(from, to);
    w.queries.SweepShape(&shape, from, to, ours);
    // Identity rotations keep the capsule's axis along y.
    const btTransform f(btQuaternion::getIdentity(), from), t(btQuaternion::getIdentity(), to);
    btCollisionWorld::objectQuerySingle(&shape, f, t, co, co->getCollisionShape(), co->getWorldTransform(), bullet, 0);
    const Result a = Of(ours, length), b = Of(bullet, length);
    SCOPED_TRACE(testing::Message() << "sweep " << i);
    // A failed assert leaves only this helper; the calling test goes on to its next box.
    ASSERT_EQ(a.hit, b.hit);
    if (!a.hit) continue;
    hits++;
    EXPECT_NEAR(a.distance, b.distance, 1e-4);
    EXPECT_LT((a.normal - b.normal).length(), 2e-3);
    EXPECT_LT((a.point - b.point).length(), 1e-3);
  }
  EXPECT_GT(hits, 300);  // the paths do meet the box
}

TEST(BoxSweep, SphereAgreesWithBulletOnLevelAndTurnedBoxes) {
  Engine e;
  GameObject* level = Box(e, "Level", {0, 0, 0}, {3, 1, 2});
  // The world's sweep sees both boxes, but 20 units exceeds any path's reach from one to the
  // other.
  GameObject* turned = Box(e, "Turned", {20, 0, 0}, {2, 0.6f, 4}, {20, 35, -10});
  const btSphereShape ball(0.4f);
  ExpectSameAsBullet(e, *level, ball);
  ExpectSameAsBullet(e, *turned, ball);
}

TEST(BoxSweep, UprightCapsuleAgreesWithBulletOnLevelAndTurnedBoxes) {
  Engine e;
  GameObject* level = Box(e, "Level", {0, 0, 0}, {3, 1, 2});
  GameObject* turned = Box(e, "Turned", {20, 0, 0}, {2, 0.6f, 4}, {20, 35, -10});
  // Bullet's height excludes the caps: 0.8 + 2 * 0.3 = 1.4 overall.
  const btCapsuleShape pill(0.3f, 0.8f);
  ExpectSameAsBullet(e, *level, pill);
  ExpectSameAsBullet(e, *turned, pill);
}

}  // namespace
}  // namespace fc
