// The world's side of character movers: each mover's state (its sweep shape, whether it must
// push itself out of what it overlaps), the count of changes that could put something inside a
// resting mover, and a mover's own place and broadphase box after its move. The move itself,
// collide and slide, is CharacterMover.cpp's.
// Depends on engine/core and Bullet.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Body.h"
#include "engine/physics/Queries.h"

namespace fc::physics {

// After each hit a mover steps back this far from the surface, so that the next sweep starts
// clear of it (Bullet reports any sweep that starts within 0.001 of a surface it approaches as a
// hit at once, which would stall sliding). Its sweep shape is grown by skin − kMoverBackoff.
constexpr float kMoverBackoff = 0.0015f;

// How far ahead a mover's tree leaf reaches along its motion, as a fraction of its box's half size.
constexpr float kMoverLeafPrediction = 0.5f;

struct MoverState {
  bool recover = true;  // its next move first pushes it out of whatever it overlaps
  // Its shape is an upright capsule, whose box Bullet gives as its place plus or minus
  // extent (so the mover's box is worked out here, without reading the shape).
  bool extentKnown = false;
  btVector3 extent{0, 0, 0};
  uint64_t guardEpoch = 0;  // the epoch when its last move checked for overlaps
  std::unique_ptr<btConvexShape> sweepShape;  // its capsule grown by the skin width
  SweptShape sweep;                           // sweepShape's figures
};

class Movers {
 public:
  explicit Movers(PhysicsWorld::Impl& world) : w_(world) {}

  // Counts changes that could put something inside a resting mover (anything placed, shaped,
  // added or simulated, except movers moving themselves); a mover whose last overlap check saw
  // the same epoch skips the check.
  uint64_t epoch() const { return epoch_; }
  void Disturb() { epoch_++; }

  void Join(Body& b) { b.mover = std::make_unique<MoverState>(); }
  // Its sweep shape and box extent, from the shape just built.
  void ShapeBuilt(Body& b);
  // Its broadphase box from its world transform; false to leave it to Bullet.
  bool UpdateBox(Body& b);
  // In Bullet's world: Bullet works out its box this once, from the interpolation transform too.
  void Added(Body& b);

  // Called as a mover's move starts.
  void NoteMove(const Body& mover);
  // A pass over the components starts (the fixed step's or the frame's).
  void StartPass(bool fixedStep) { (fixedStep ? fixedStepMoves_ : frameMoves_).count = 0; }
  // Puts a mover's object where its move ended, the mover about to be placed there itself:
  // alone on its transform, it is not queued to be synced to a place it already has.
  void MoveOwnTransform(Body& mover, Transform& t, Vec3 pos);

 private:
  PhysicsWorld::Impl& w_;
  uint64_t epoch_ = 1;
  // What each mover's move read, by its place in the order of the moves of a pass over the
  // components, the fixed step's or the frame's (see NoteMove); the entries past this pass's moves
  // so far are the last such pass's. Addresses only: they may be stale when they are asked for.
  struct MoveAhead {
    uintptr_t body, object, proxy;
    uintptr_t nodes[3];  // its leaf and the two nodes above it
  };
  struct PassMoves {
    std::vector<MoveAhead> moves;
    size_t count = 0;  // in this pass so far
  };
  PassMoves fixedStepMoves_, frameMoves_;
};

}  // namespace fc::physics
