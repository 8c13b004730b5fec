#include "engine/physics/Movers.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"

namespace fc::physics {

void Movers::ShapeBuilt(Body& b) {
  MoverState& m = *b.mover;
  const btVector3& dims = b.builtDims;
  // Grown by the skin less the mover's back-off, so it rests skinWidth (to 0.001) from what it
  // touches.
  float grown = dims.x() + std::max(dims.z() - kMoverBackoff, dims.z() * 0.5f);
  if (dims.y() > 0) {
    m.sweepShape = std::make_unique<btCapsuleShape>(grown, dims.y() * 2);
  } else {
    m.sweepShape = std::make_unique<btSphereShape>(grown);
  }
  m.sweep = SweptShape::Of(m.sweepShape.get());
  m.recover = true;
}

}  // namespace fc::physics
