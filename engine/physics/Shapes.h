// Bullet shapes built from the colliders' fields (PhysicsWorld::Impl::BuildShape), and distances
// between shapes.
// Depends on engine/core and Bullet.
#pragma once
#include "engine/physics/Body.h"

namespace fc::physics {

// Signed distance between two convex shapes; negative is the penetration depth. normalOnB points
// from b towards a.
float ConvexDistance(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                     btVector3* normalOnB = nullptr);

// Distance from a point to a convex shape; negative when the point is inside.
float PointDistance(const btVector3& point, const btConvexShape* b, const btTransform& tb);

// Signed distance from a point to a body's shape (not a rigid body's compound), exact for boxes,
// spheres and capsules; negative inside.
float BodyPointDistance(const Body& b, const btVector3& p);

// The shape and world transform of a body or of one of a rigid body's compound children.
const btConvexShape* ChildShape(const Body& b, int child, btTransform& t);

}  // namespace fc::physics
