// A walker or a simulated body that falls far below the world is put back, at rest.
#include "tests/physics/PhysicsTestUtil.h"

namespace fc {
namespace {

using namespace physics_test;

TEST(FallOutOfTheWorld, AWalkerOffTheEdgeIsPutBackOnGroundItStoodOnJustBefore) {
  Engine e;
  Floor(e, 0, 4);  // an 8 x 8 platform
  CharacterMover* m = Walker(e, {0, 1.2f, 0});
  for (int i = 0; i < 60 && !m->isGrounded(); i++) m->Move({0, -0.1f, 0});
  ASSERT_TRUE(m->isGrounded());
  // Walks off the east edge at 3 m/s and keeps falling.
  Vec3 lastOnGround;
  float lowest = 0;
  for (int frame = 0; frame < 2000 && m->fallsCaught() == 0; frame++) {
    e.Frame(kStep);
    m->SimpleMove({3, 0, 0});
    if (m->isGrounded()) lastOnGround = m->transform().position();
    lowest = std::min(lowest, m->transform().position().y);
  }
  ASSERT_EQ(m->fallsCaught(), 1) << "never caught; lowest " << lowest;
  EXPECT_LT(lowest, -PhysicsWorld::kFallDepth + 5);  // it did fall that far first
  EXPECT_GT(lowest, -PhysicsWorld::kFallDepth - 10);
  const Vec3 back = m->transform().position();
  EXPECT_EQ(m->velocity(), Vec3{});
  EXPECT_GT(lastOnGround.x, 3.9f);  // its last contact: the rim
  EXPECT_LT(back.x, lastOnGround.x - 0.5f * 3 + 0.1f);  // half a second's walk or more before it
  EXPECT_GT(back.x, lastOnGround.x - 1.0f * 3 - 0.1f);  // and less than a second's
  EXPECT_NEAR(back.y, RestY(*m), 2e-3);
  // It stands there again: the next move at rest keeps it on the platform.
  m->SimpleMove({0, 0, 0});
  EXPECT_TRUE(m->isGrounded());
  EXPECT_EQ(e.log().lines().back(), "CharacterMover: Walker fell out of the world and is put back");
}

TEST(FallOutOfTheWorld, ABodyThatFallsPastTheDepthGoesBackToItsStartAtRest) {
  Engine e;
  Floor(e, 0, 2);
  GameObject* crate = Box(e, "Crate", {10, 3, 0}, {1, 1, 1});  // beside the platform
  crate->transform().SetEulerAngles({0, 30, 0});
  Rigidbody* body = AddRigidbody(*crate);
  float lowest = 3;
  bool caught = false;
  for (int i = 0; i < 1000 && !caught; i++) {
    e.Frame(kStep);
    const float y = crate->transform().position().y;
    caught = y > lowest + 50;  // back up at its start
    lowest = std::min(lowest, y);
  }
  ASSERT_TRUE(caught) << "lowest " << lowest;
  EXPECT_LT(lowest, 3 - PhysicsWorld::kFallDepth + 1);
  EXPECT_NEAR(crate->transform().position().x, 10, 1e-4);
  EXPECT_NEAR(crate->transform().position().y, 3, 1e-4);
  EXPECT_NEAR(crate->transform().eulerAngles().y, 30, 1e-2);
  EXPECT_EQ(body->velocity(), Vec3{});
}

}  // namespace
}  // namespace fc
