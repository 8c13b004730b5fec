// The mover's plane solver on its own: what is left of a move after it meets one surface or two.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/SlidePlanes.h"

namespace fc::physics {
namespace {

btVector3 Unit(float x, float y, float z) { return btVector3(x, y, z).normalized(); }

void ExpectNear(const btVector3& got, const btVector3& want) {
  EXPECT_NEAR(got.x(), want.x(), 1e-5f);
  EXPECT_NEAR(got.y(), want.y(), 1e-5f);
  EXPECT_NEAR(got.z(), want.z(), 1e-5f);
}

TEST(SlidePlanes, SidePassesTreatWhatTheyCannotClimbAsUprightWalls) {
  const btVector3 steep = Unit(1, 0.5f, 0), walkable = Unit(1, 2, 0), ceiling(0, -1, 0);
  struct Case {
    const char* what;
    btVector3 normal;
    Pass pass;
    bool walkable;
    btVector3 plane;
  };
  const Case cases[] = {
      {"steep ground met sideways", steep, Pass::Side, false, btVector3(1, 0, 0)},
      {"walkable ground met sideways", walkable, Pass::Side, true, walkable},
      {"walkable ground met by the level step pass", walkable, Pass::SideNoClimb, true, btVector3(1, 0, 0)},
      {"steep ground met rising", steep, Pass::Up, false, steep},
      {"steep ground met falling", steep, Pass::Down, false, steep},
      {"a flat ceiling met by the level step pass", ceiling, Pass::SideNoClimb, false, ceiling},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(SlidePlane(c.normal, c.pass, c.walkable), c.plane);
  }
}

TEST(SlidePlanes, OnePlaneKeepsTheMoveAlongIt) {
  struct Case {
    const char* what;
    btVector3 rest, plane, left;
  };
  const Case cases[] = {
      {"head-on into a wall", btVector3(2, 0, 0), btVector3(-1, 0, 0), btVector3(0, 0, 0)},
      {"into a wall at 45 degrees", btVector3(1, 0, 1), btVector3(-1, 0, 0), btVector3(0, 0, 1)},
      {"down onto a 45 degree slope", btVector3(0, -1, 0), Unit(-1, 1, 0), btVector3(-0.5f, -0.5f, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlidePlanes planes;
    ExpectNear(planes.Clip(c.rest, c.plane), c.left);
  }
}

TEST(SlidePlanes, ASecondPlaneThatWouldPushIntoTheFirstSlidesAlongTheirCrease) {
  // Along the floor under an overhang that leans towards the mover: sliding off the overhang
  // alone would push down into the floor, so what is left runs along the line where they meet.
  SlidePlanes planes;
  ExpectNear(planes.Clip(btVector3(1, -1, 1), btVector3(0, 1, 0)), btVector3(1, 0, 1));
  ExpectNear(planes.Clip(btVector3(1, 0, 1), Unit(-1, -1, 0)), btVector3(0, 0, 1));

  // Into an inside corner of two walls, square or sharp: nothing is left.
  for (const btVector3 second : {btVector3(0, 0, -1), Unit(1, 0, -1)}) {
    SlidePlanes corner;
    ExpectNear(corner.Clip(btVector3(1, 0, 0.2f), btVector3(-1, 0, 0)), btVector3(0, 0, 0.2f));
    ExpectNear(corner.Clip(btVector3(0, 0, 0.2f), second), btVector3(0, 0, 0));
  }
}

// Whatever two surfaces a move meets, what is left never goes into either of them and is never
// longer than what the move had left.
TEST(SlidePlanes, WhatIsLeftNeverGoesIntoASurfaceMet) {
  std::vector<btVector3> normals;
  for (int yaw = 0; yaw < 360; yaw += 45)
    for (int pitch = -60; pitch <= 90; pitch += 30) {
      const float y = float(yaw) * 3.14159265f / 180, p = float(pitch) * 3.14159265f / 180;
      normals.push_back(btVector3(std::cos(p) * std::sin(y), std::sin(p), std::cos(p) * std::cos(y)));
    }
  const btVector3 moves[] = {btVector3(1, 0, 0), btVector3(0.3f, -1, 0.8f), btVector3(-0.5f, 0.2f, 1)};
  int creases = 0;
  for (const btVector3& first : normals)
    for (const btVector3& second : normals)
      for (const btVector3& move : moves) {
        SlidePlanes planes;
        const btVector3 rest = planes.Clip(move, first);
        const btVector3 left = planes.Clip(rest, second);
        SCOPED_TRACE(testing::Message() << "planes (" << first.x() << ", " << first.y() << ", " << first.z() << ") and ("
                                        << second.x() << ", " << second.y() << ", " << second.z() << ")");
        ASSERT_GE(left.dot(first), -1e-5f);
        ASSERT_NEAR(left.dot(second), 0, 1e-5f);
        ASSERT_LE(left.length(), rest.length() + 1e-5f);
        creases += std::fabs(float(left.dot(first))) < 1e-5f && (rest - rest.dot(second) * second).dot(first) < -1e-4f;
      }
  EXPECT_GT(creases, 0);  // the cases include moves pushed into the first plane by the second
}

}  // namespace
}  // namespace fc::physics
