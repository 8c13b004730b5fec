// Collide and slide without a world: after each hit of a move, what is left of the motion is kept
// to the surfaces met so far, along the one just met and, where it would push into an earlier
// one, along the crease of the two. The character mover's sweeps feed it; it depends on Bullet's
// vector type only.
#pragma once
#include <LinearMath/btVector3.h>

namespace fc::physics {

// The passes of a move: Side treats ground steeper than the slope limit as a wall (slides along
// it, never up it); SideNoClimb does so for everything (the step pass moves strictly level).
enum class Pass { Up, Side, SideNoClimb, Down };

// The plane a pass slides along after meeting a surface of normal n (unit length): the surface
// itself, or for a wall met by a side pass its upright part.
btVector3 SlidePlane(const btVector3& n, Pass pass, bool walkable);

class SlidePlanes {
 public:
  static constexpr int kCapacity = 4;  // one per sweep of a slide
  // Adds the plane just met (unit length) and returns rest along it, and along its crease with
  // any earlier plane rest would push into (nothing when they are parallel).
  btVector3 Clip(btVector3 rest, const btVector3& plane);

 private:
  btVector3 planes_[kCapacity];
  int count_ = 0;
};

}  // namespace fc::physics
