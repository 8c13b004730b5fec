/*
 * Turns contact normals into slide planes and takes out of a movement the part that runs into
 * them, following the crease where two planes meet.
 */
#include "engine/physics/SlidePlanes.h"

namespace fc::physics {

btVector3 SlidePlane(const btVector3& n, Pass pass, bool walkable) {
  if (pass == Pass::SideNoClimb || (pass == Pass::Side && !walkable)) {
    // Flattened, a steep slope acts as a wall: (0.8, 0.6, 0) becomes (1, 0, 0).
    const btVector3 flat(n.x(), 0, n.z());
    if (flat.length2() > 1e-8f) return flat.normalized();
  }
  return n;
}

btVector3 SlidePlanes::Clip(btVector3 rest, const btVector3& plane) {
  rest -= plane * rest.dot(plane);
  for (int k = 0; k < count_; k++) {
    if (rest.dot(planes_[k]) < -1e-6f) {
      btVector3 crease = plane.cross(planes_[k]);
      if (crease.length2() > 1e-10f) {
        crease.normalize();
        rest = crease * rest.dot(crease);
      } else {
        rest.setZero();
      }
    }
  }
  if (count_ < kCapacity) planes_[count_++] = plane;
  return rest;
}

}  // namespace fc::physics
