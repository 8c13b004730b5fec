#include "engine/physics/Movers.h"

#include <algorithm>
#include <iterator>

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
  // Bullet's box of an upright capsule is its place ± this (see btCapsuleShape::getAabb).
  m.extentKnown = b.shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
  if (m.extentKnown) {
    btVector3 mn;
    b.shape->getAabb(btTransform::getIdentity(), mn, m.extent);
  }
  m.recover = true;
}

bool Movers::UpdateBox(Body& b) {
  const MoverState& m = *b.mover;
  if (!m.extentKnown) return false;
  // What Bullet's updateSingleAabb does for an object that is not a rigid body, without reading
  // the object's flags and shape: its shape's box grown by the contact threshold (a mover test
  // holds this to Bullet's own box).
  const btVector3& at = b.co->getWorldTransform().getOrigin();
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  btVector3 mn = at - m.extent, mx = at + m.extent;
  mn -= threshold;
  mx += threshold;
  // A box too large for a moving object is left as it was, as Bullet leaves it.
  if ((mx - mn).length2() < btScalar(1e12)) w_.broadphase.setAabb(b.proxy, mn, mx, &w_.dispatcher);
  return true;
}

void Movers::Added(Body& b) {
  if (b.mover->extentKnown) b.co->setInterpolationWorldTransform(b.co->getWorldTransform());  // see Place
}

void Movers::MoveOwnTransform(Body& mover, Transform& t, Vec3 pos) {
  // Queued, the mover would be synced at the next flush (the next walker's move, or the frame's
  // end) only to be found where it is: a walk through its body, object and shape for nothing,
  // for every walker in every frame.
  const bool alone = t.watcher == &mover && !mover.nextOnTransform && !mover.queued;
  if (alone) t.watcher = nullptr;  // its children are still told
  t.SetPosition(pos);
  if (alone) t.watcher = &mover;
}

// A walker's probes and move read its body, its Bullet object, its broadphase handle and the
// tree's nodes about its leaf. In a large city none of these is still in the cache from the last
// step, and the frame's dispatch cannot ask for them ahead (they are no component's). The movers
// move in the same order pass after pass (in the fixed step's or in the frame's), so each move
// asks for what the mover that came two places after it in the last such pass read: mere
// addresses, harmless to ask for if that mover has gone since.
void Movers::NoteMove(const Body& mover) {
  constexpr size_t kAhead = 2, kLine = 64;
  PassMoves& pass = w_.engine.time().inFixedStep ? fixedStepMoves_ : frameMoves_;
  std::vector<MoveAhead>& moves = pass.moves;
  const size_t at = pass.count++;
  if (at + kAhead < moves.size()) {
    const MoveAhead& a = moves[at + kAhead];
    auto ask = [](uintptr_t address) { __builtin_prefetch(reinterpret_cast<const void*>(address)); };
    for (uintptr_t line = a.body; line < a.body + 3 * kLine; line += kLine) ask(line);  // what Body puts first
    // Its Bullet object's transform, and its last line, where each write of the transform counts.
    const uintptr_t object = a.object;
    ask(object);
    ask(object + kLine);
    ask(object + sizeof(btCollisionObject) - 1);
    if (a.proxy) {
      ask(a.proxy);
      ask(a.proxy + sizeof(btDbvtProxy) - 1);
      for (uintptr_t n : a.nodes)
        if (n) ask(n);
    }
  }
  MoveAhead m{reinterpret_cast<uintptr_t>(&mover), reinterpret_cast<uintptr_t>(mover.co.get()),
              reinterpret_cast<uintptr_t>(mover.proxy), {0, 0, 0}};
  if (mover.proxy) {
    const btDbvtNode* n = static_cast<const btDbvtProxy*>(mover.proxy)->leaf;
    for (size_t i = 0; i < std::size(m.nodes) && n; i++, n = n->parent) m.nodes[i] = reinterpret_cast<uintptr_t>(n);
  }
  if (at < moves.size()) {
    moves[at] = m;
  } else {
    moves.push_back(m);
  }
}

}  // namespace fc::physics
