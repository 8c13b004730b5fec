// The character mover: ground, slopes, steps, walls, ceilings, thin walls, never ending inside.
#include <cmath>

#include "tests/physics/PhysicsTestUtil.h"

namespace fc {
namespace {

using namespace physics_test;

constexpr float kDt = 1.0f / 60;

Vec3 Pos(const CharacterMover* m) { return m->transform().position(); }

TEST(CharacterMover, RestsOnFlatGroundAndWalks) {
  Engine e;
  Floor(e, 0);
  CharacterMover* m = Walker(e, {0, 3, 0});
  // Falls onto the floor.
  for (int i = 0; i < 120 && !m->isGrounded(); i++) m->Move({0, -0.1f, 0});
  ASSERT_TRUE(m->isGrounded());
  EXPECT_NEAR(Pos(m).y, RestY(*m), 2e-3);
  EXPECT_EQ(m->collisionFlags(), kCollidedBelow);
  // Walks 4 units per second for a second, with the controller's small downward push.
  for (int i = 0; i < 60; i++) {
    int flags = m->Move(Vec3{4, -2, 0} * kDt);
    ASSERT_EQ(flags, kCollidedBelow) << "frame " << i;
    ASSERT_TRUE(m->isGrounded());
    ASSERT_NEAR(Pos(m).y, RestY(*m), 2e-3);
  }
  EXPECT_NEAR(Pos(m).x, 4, 1e-3);
  // Without a downward part the mover still keeps to the ground.
  for (int i = 0; i < 10; i++) {
    m->Move(Vec3{0, 0, 4} * kDt);
    ASSERT_TRUE(m->isGrounded());
  }
  EXPECT_NEAR(Pos(m).z, 4.0f / 6, 1e-3);
  // A hop up leaves the ground.
  EXPECT_EQ(m->Move({0, 0.5f, 0}), kCollidedNone);
  EXPECT_FALSE(m->isGrounded());
}

TEST(CharacterMover, VelocityIsTheActualMoveOverTheFrameTime) {
  Engine e;
  Floor(e, 0);
  Box(e, "Wall", {2, 1, 0}, {1, 2, 10});
  CharacterMover* m = Walker(e, {0, 1.08f, 0});
  e.Frame(kDt);  // the frame time the mover divides by
  m->Move(Vec3{0, 0, 3} * kDt);
  EXPECT_NEAR(m->velocity().z, 3, 1e-2);
  for (int i = 0; i < 60; i++) m->Move(Vec3{3, 0, 0} * kDt);
  EXPECT_NEAR(m->velocity().x, 0, 1e-3);  // pressed against the wall
}

// Slopes: walk up and down a ramp within the limit, and fail to climb one beyond it.
TEST(CharacterMover, Slopes) {
  struct Case {
    float angle;
    bool climbs;
  };
  for (Case c : {Case{20, true}, Case{35, true}, Case{44, true}, Case{50, false}, Case{70, false}}) {
    SCOPED_TRACE(testing::Message() << "slope " << c.angle);
    Engine e;
    Floor(e, 0);
    // A ramp rising towards +x from x = 2: a long thin box rolled about z.
    const float len = 20, rad = c.angle * kDeg2Rad;
    Vec3 mid{2 + std::cos(rad) * len / 2, std::sin(rad) * len / 2 - std::cos(rad) * 0.5f, 0};
    Box(e, "Ramp", mid, {len, 1, 10}, {0, 0, c.angle});
    CharacterMover* m = Walker(e, {0, 1.2f, 0});
    for (int i = 0; i < 30; i++) m->Move(Vec3{0, -2, 0} * kDt);
    ASSERT_TRUE(m->isGrounded());
    float highest = Pos(m).y;
    int groundedOnRamp = 0, framesOnRamp = 0;
    for (int i = 0; i < 180; i++) {
      m->Move(Vec3{4, -2, 0} * kDt);
      if (Pos(m).x > 3) {
        framesOnRamp++;
        groundedOnRamp += m->isGrounded();
      }
      highest = std::max(highest, Pos(m).y);
      ASSERT_GT(Clearance(e, *m), -1e-3) << "frame " << i;
    }
    if (c.climbs) {
      EXPECT_GT(highest, 2.5f);
      EXPECT_EQ(groundedOnRamp, framesOnRamp);
      // Walk back down with the controller's small downward push: grounded every frame, and
      // the height only ever goes down (no jitter).
      float last = Pos(m).y;
      int ungrounded = 0;
      for (int i = 0; i < 120 && Pos(m).x > 3; i++) {
        m->Move(Vec3{-4, -2, 0} * kDt);
        ungrounded += !m->isGrounded();
        EXPECT_LE(Pos(m).y, last + 1e-4f) << "frame " << i;
        last = Pos(m).y;
      }
      EXPECT_EQ(ungrounded, 0);
    } else {
      EXPECT_LT(highest, RestY(*m) + 0.35f);  // at most the rounding of the foot onto the ramp
      EXPECT_LT(Pos(m).x, 2.5f);
    }
  }
}

TEST(CharacterMover, StandingStillOnASlopeDoesNotJitter) {
  Engine e;
  Box(e, "Ramp", {0, 0, 0}, {40, 1, 40}, {0, 0, 30});
  CharacterMover* m = Walker(e, {0, 3, 0});
  for (int i = 0; i < 60; i++) m->Move(Vec3{0, -2, 0} * kDt);
  ASSERT_TRUE(m->isGrounded());
  Vec3 rest = Pos(m);
  for (int i = 0; i < 60; i++) {
    m->Move(Vec3{0, -2, 0} * kDt);
    ASSERT_TRUE(m->isGrounded());
    ASSERT_LT(Distance(Pos(m), rest), 1e-3f) << "frame " << i;
  }
}

TEST(CharacterMover, SlidesDownGroundTooSteepToStandOn) {
  Engine e;
  Floor(e, -20);
  Box(e, "Steep", {0, 0, 0}, {40, 1, 10}, {0, 0, 60});
  CharacterMover* m = Walker(e, {-1.2f, 3, 0});
  float startY = Pos(m).y;
  for (int i = 0; i < 60; i++) m->Move(Vec3{0, -5, 0} * kDt);
  EXPECT_LT(Pos(m).y, startY - 1);
  EXPECT_GT(Clearance(e, *m), -1e-3);
}

TEST(CharacterMover, Steps) {
  struct Case {
    float stepHeight;
    bool climbs;
  };
  for (Case c : {Case{0.1f, true}, Case{0.2f, true}, Case{0.28f, true}, Case{0.35f, false}, Case{0.6f, false}}) {
    SCOPED_TRACE(testing::Message() << "step " << c.stepHeight);
    Engine e;
    Floor(e, 0);
    Box(e, "Step", {5, c.stepHeight / 2, 0}, {6, c.stepHeight, 10});  // top from x = 2 to 8
    CharacterMover* m = Walker(e, {0, 1.08f, 0});  // stepOffset 0.3
    m->Move({0, -0.1f, 0});
    for (int i = 0; i < 90; i++) {
      m->Move(Vec3{3, -2, 0} * kDt);
      ASSERT_GT(Clearance(e, *m), -1e-3) << "frame " << i;
    }
    if (c.climbs) {
      EXPECT_GT(Pos(m).x, 3.5f);
      EXPECT_NEAR(Pos(m).y, RestY(*m, c.stepHeight), 3e-3);
      EXPECT_TRUE(m->isGrounded());
    } else {
      EXPECT_LT(Pos(m).x, 2);
      EXPECT_NEAR(Pos(m).y, RestY(*m), 3e-3);
      EXPECT_TRUE(m->collisionFlags() & kCollidedSides);
    }
  }
}

TEST(CharacterMover, WalksDownStairsGrounded) {
  Engine e;
  Floor(e, 0);
  for (int s = 0; s < 5; s++) Box(e, "Stair", {2.0f + s, 1.0f - s * 0.2f - 0.5f, 0}, {1, 1, 10});  // tops 1.0 .. 0.2
  Box(e, "Top", {0, 0.5f, 0}, {3, 1, 10});
  CharacterMover* m = Walker(e, {0, 2.08f, 0});
  m->Move({0, -0.05f, 0});
  ASSERT_TRUE(m->isGrounded());
  int airborne = 0;
  for (int i = 0; i < 240; i++) {
    m->Move(Vec3{2, -2, 0} * kDt);
    airborne += !m->isGrounded();
  }
  EXPECT_GT(Pos(m).x, 6.5f);
  EXPECT_NEAR(Pos(m).y, RestY(*m), 3e-3);
  EXPECT_LE(airborne, 10);
}

TEST(CharacterMover, SlidesAlongWalls) {
  Engine e;
  Floor(e, 0);
  Box(e, "Wall", {2, 1.5f, 0}, {1, 3, 40});  // face at x = 1.5
  CharacterMover* m = Walker(e, {0, 1.08f, 0});
  for (int i = 0; i < 60; i++) {
    m->Move(Vec3{3, -2, 3} * kDt);  // diagonally into the wall
    ASSERT_LE(Pos(m).x, 1.5f - 0.5f - 0.079f) << "frame " << i;
  }
  EXPECT_TRUE(m->collisionFlags() & kCollidedSides);
  EXPECT_TRUE(m->collisionFlags() & kCollidedBelow);
  EXPECT_NEAR(Pos(m).x, 1.5f - 0.5f - 0.08f, 2e-3);  // skin width away from the wall
  EXPECT_NEAR(Pos(m).z, 3, 0.05f);                    // the along-wall part is kept
  EXPECT_NEAR(Pos(m).y, RestY(*m), 2e-3);
}

TEST(CharacterMover, InACornerStops) {
  Engine e;
  Floor(e, 0);
  Box(e, "WallX", {2, 1.5f, 0}, {1, 3, 10});
  Box(e, "WallZ", {0, 1.5f, 2}, {10, 3, 1});
  CharacterMover* m = Walker(e, {0, 1.08f, 0});
  for (int i = 0; i < 60; i++) m->Move(Vec3{3, -2, 2} * kDt);
  EXPECT_NEAR(Pos(m).x, 1.5f - 0.58f, 3e-3);
  EXPECT_NEAR(Pos(m).z, 1.5f - 0.58f, 3e-3);
  EXPECT_GT(Clearance(e, *m), 0.07f);
}

TEST(CharacterMover, UnderACeiling) {
  Engine e;
  Floor(e, 0);
  Box(e, "Ceiling", {0, 2.6f, 0}, {20, 0.2f, 20});  // underside at 2.5
  CharacterMover* m = Walker(e, {-5, 1.08f, 0});
  // Walks under it freely.
  for (int i = 0; i < 60; i++) ASSERT_EQ(m->Move(Vec3{4, -2, 0} * kDt), kCollidedBelow);
  EXPECT_NEAR(Pos(m).x, -1, 1e-3);
  // A jump meets it: stops skin width below it.
  int flags = m->Move({0, 1, 0});
  EXPECT_TRUE(flags & kCollidedAbove);
  EXPECT_NEAR(Pos(m).y, 2.5f - 1 - 0.08f, 2e-3);
  EXPECT_FALSE(m->isGrounded());
  // Falls back down.
  for (int i = 0; i < 30; i++) m->Move(Vec3{0, -5, 0} * kDt);
  EXPECT_TRUE(m->isGrounded());
  EXPECT_NEAR(Pos(m).y, RestY(*m), 2e-3);
}

TEST(CharacterMover, NeverPassesAThinWallAtSpeed) {
  for (float angle : {0.0f, 30.0f, 60.0f}) {
    SCOPED_TRACE(testing::Message() << "heading " << angle);
    Engine e;
    Floor(e, 0);
    Box(e, "Thin", {3, 1.5f, 0}, {0.1f, 3, 200});  // 0.1 thick, faces at 2.95 and 3.05
    CharacterMover* m = Walker(e, {0, 1.08f, 0});
    Vec3 dir{std::cos(angle * kDeg2Rad), 0, std::sin(angle * kDeg2Rad)};
    for (int i = 0; i < 120; i++) {
      m->Move(dir * (20.0f / 60) + Vec3{0, -2.0f / 60, 0});
      ASSERT_LT(Pos(m).x, 2.95f - 0.5f) << "frame " << i;
      ASSERT_GT(Clearance(e, *m), -1e-3) << "frame " << i;
    }
  }
}

TEST(CharacterMover, NeverEndsAMoveInsideAnything) {
  Engine e;
  Floor(e, 0);
  Random rng(7);
  for (int i = 0; i < 30; i++) {
    Vec3 at{rng.Range(-6.0f, 6.0f), rng.Range(0.0f, 1.5f), rng.Range(-6.0f, 6.0f)};
    Vec3 size{rng.Range(0.1f, 2.0f), rng.Range(0.1f, 1.5f), rng.Range(0.1f, 2.0f)};
    Box(e, "Clutter", at, size, {rng.Range(0.0f, 40.0f), rng.Range(0.0f, 90.0f), rng.Range(0.0f, 40.0f)});
  }
  CharacterMover* m = Walker(e, {0, 6, 0});
  for (int i = 0; i < 1500; i++) {
    Vec3 d{rng.Range(-0.4f, 0.4f), rng.Range(-0.3f, 0.2f), rng.Range(-0.4f, 0.4f)};
    m->Move(d);
    ASSERT_GT(Clearance(e, *m), -1e-3) << "move " << i;
  }
}

TEST(CharacterMover, RecoversWhenPutInsideOrWhenItGrows) {
  Engine e;
  Floor(e, 0);
  Box(e, "Block", {0, 1, 0}, {2, 2, 2});
  Box(e, "Ceiling", {5, 2.3f, 0}, {4, 0.2f, 4});  // underside at 2.2
  CharacterMover* m = Walker(e, {0.6f, 1.2f, 0});  // half inside the block
  m->Move({0, 0, 0});
  EXPECT_GT(Clearance(e, *m), 0);
  // Crouched under the ceiling, then standing up to full height.
  m->transform().SetPosition({5, 0.58f + 0.08f, 0});
  m->height = 1;
  m->Move({0, -0.1f, 0});
  EXPECT_GT(Clearance(e, *m), 0);
  // Standing up in the open: the capsule grows about its centre into the floor, and comes out.
  m->transform().SetPosition({-5, 0.58f + 0.08f, 0});
  m->height = 2;
  m->Move({0, -0.1f, 0});
  EXPECT_GT(Clearance(e, *m), 0);
  EXPECT_NEAR(Pos(m).y, RestY(*m), 2e-3);
}

TEST(CharacterMover, HeightChangeMovesTheCapsule) {
  Engine e;
  Floor(e, 0);
  CharacterMover* m = Walker(e, {0, 1.08f, 0});
  m->Move({0, -0.1f, 0});
  m->height = 1;  // crouching keeps the object's position: the capsule shrinks about it
  for (int i = 0; i < 10; i++) m->Move({0, -0.1f, 0});
  EXPECT_NEAR(Pos(m).y, RestY(*m), 2e-3);
  RaycastHit hit;
  ASSERT_TRUE(e.module<PhysicsWorld>().Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, m);
  EXPECT_NEAR(hit.point.y, Pos(m).y + 0.5f, 2e-3);
}

TEST(CharacterMover, CenterOffsetsTheCapsule) {
  Engine e;
  Floor(e, 0);
  CharacterMover* m = Walker(e, {0, 3, 0});
  m->center = {0, 1, 0};
  for (int i = 0; i < 60; i++) m->Move({0, -0.1f, 0});
  EXPECT_NEAR(Pos(m).y, 0.08f, 2e-3);  // the capsule's centre is one unit above the object
}

// Casts meet a walker where its move put it, and a collider that shares its object goes along.
TEST(CharacterMover, CastsMeetItAndWhatSharesItsObjectWhereItsMoveEnded) {
  for (bool withHat : {false, true}) {
    SCOPED_TRACE(withHat ? "with a box above its head on its object" : "alone on its object");
    Engine e;
    Floor(e, 0);
    CharacterMover* m = Walker(e, {0, 1.08f, 0});
    if (withHat) {
      auto* hat = m->gameObject().AddComponent<BoxCollider>();
      hat->size = {0.2f, 0.2f, 0.2f};
      hat->center = {0, 1.5f, 0};  // its top 1.6 above the object, over the capsule's at 1
    }
    auto& w = e.module<PhysicsWorld>();
    e.Frame(kStep);
    for (int i = 0; i < 10; i++) {
      m->Move(Vec3{3, 0, 0} * kStep);
      e.Frame(kStep);
    }
    EXPECT_NEAR(Pos(m).x, 0.6f, 1e-3);
    RaycastHit hit;
    ASSERT_TRUE(w.Raycast({0.6f, 5, 0}, {0, -1, 0}, hit));
    if (withHat) {
      EXPECT_NE(hit.collider, m);
      EXPECT_NEAR(hit.point.y, Pos(m).y + 1.6f, 0.01);
    } else {
      EXPECT_EQ(hit.collider, m);
      EXPECT_NEAR(hit.point.y, Pos(m).y + 1, 2e-3);
    }
  }
}

TEST(CharacterMover, CollisionMaskAndOtherMovers) {
  Engine e;
  Floor(e, 0);
  Box(e, "Ghost", {2, 1, 0}, {1, 2, 10}, {}, false, 5);
  CharacterMover* a = Walker(e, {0, 1.08f, 0}, {}, "A");
  CharacterMover* b = Walker(e, {0, 1.08f, 3}, {}, "B");
  a->collisionMask = ~(1 << 5);
  for (int i = 0; i < 60; i++) a->Move(Vec3{4, -2, 0} * kDt);
  EXPECT_GT(Pos(a).x, 3);  // walked through layer 5
  for (int i = 0; i < 60; i++) b->Move(Vec3{4, -2, 0} * kDt);
  EXPECT_LT(Pos(b).x, 1.5f - 0.58f + 1e-3f);  // stopped by it
  // Movers block each other.
  a->transform().SetPosition({10, 1.08f, 0});
  b->transform().SetPosition({10, 1.08f, 3});
  for (int i = 0; i < 60; i++) b->Move(Vec3{0, -2, -4} * kDt);
  EXPECT_NEAR(Pos(b).z, 1 + 0.08f, 3e-3);
}

TEST(CharacterMover, SimpleMoveFallsAndLands) {
  Engine e;
  Floor(e, 0);
  CharacterMover* m = Walker(e, {0, 5, 0});
  e.Frame(kDt);
  bool grounded = false;
  int frames = 0;
  for (; frames < 120 && !grounded; frames++) grounded = m->SimpleMove({1, 100, 0});
  EXPECT_TRUE(grounded);
  EXPECT_NEAR(Pos(m).y, RestY(*m), 2e-3);
  EXPECT_GT(frames, 30);  // about 0.9 s of falling from 3.9 units at 9.81
  EXPECT_LT(frames, 70);
  for (int i = 0; i < 30; i++) ASSERT_TRUE(m->SimpleMove({1, 0, 0}));
}

TEST(CharacterMover, DisabledMoverMovesFreely) {
  Engine e;
  Floor(e, 0);
  CharacterMover* m = Walker(e, {0, 1.08f, 0});
  m->setEnabled(false);
  m->Move({0, -3, 0});
  EXPECT_NEAR(Pos(m).y, -1.92f, 1e-4);
  RaycastHit hit;
  EXPECT_FALSE(e.module<PhysicsWorld>().Raycast({0, 1, -5}, {0, 0, 1}, hit));
}

}  // namespace
}  // namespace fc

namespace fc {
namespace {
using namespace physics_test;

// The mover skips its overlap check while nothing but movers moved; anything else that moves into
// it is still pushed out of by its next move, whichever way that move goes.
TEST(CharacterMover, SomethingMovedIntoItIsLeftByTheNextMove) {
  Engine e;
  Floor(e, 0);
  CharacterMover* m = Walker(e, {0, 1.08f, 0});
  CharacterMover* other = Walker(e, {5, 1.08f, 0}, {}, "Other");
  GameObject* door = Box(e, "Door", {3, 1.5f, 0}, {0.2f, 3, 3});
  for (int i = 0; i < 5; i++) {
    m->Move(Vec3{0, -2, 0} / 60);
    other->Move(Vec3{0, -2, 0} / 60);
  }
  door->transform().SetPosition({0.3f, 1.5f, 0});  // swings into the mover
  EXPECT_LT(Clearance(e, *m), -0.1f);
  m->Move(Vec3{-1, -2, 0} / 60);  // moving away from it
  EXPECT_GT(Clearance(e, *m), -1e-3);
  door->transform().SetPosition({-0.2f, 1.5f, 0});
  m->Move(Vec3{-1, -2, 0} / 60);  // moving into it
  EXPECT_GT(Clearance(e, *m), -1e-3);
  EXPECT_GT(Clearance(e, *other), 0);
}
}  // namespace
}  // namespace fc

namespace fc {
namespace {
using namespace physics_test;

TEST(CharacterMover, ClimbsStairsDiagonally) {
  Engine e;
  Floor(e, 0);
  for (int s = 0; s < 5; s++) Box(e, "Stair", {2.5f + s * 0.5f, 0.1f + s * 0.1f, 0}, {0.5f, 0.2f + s * 0.2f, 10});
  Box(e, "Landing", {7, 0.5f, 0}, {4, 1, 10});  // tops 0.2, 0.4, ..., 1.0, then the landing at 1.0
  CharacterMover* m = Walker(e, {0, 1.08f, 0});
  m->Move({0, -0.1f, 0});
  for (int i = 0; i < 240 && m->transform().position().x < 6; i++) {
    m->Move(Vec3{3, -2, 1} / 60);
    ASSERT_GT(Clearance(e, *m), -1e-3) << "frame " << i;
  }
  EXPECT_GT(m->transform().position().x, 6);
  EXPECT_NEAR(m->transform().position().y, RestY(*m, 1), 3e-3);
  EXPECT_TRUE(m->isGrounded());
}
}  // namespace
}  // namespace fc
