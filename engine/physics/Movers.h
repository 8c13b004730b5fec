// The world's side of character movers: each mover's state (its sweep shape, whether it must
// push itself out of what it overlaps) and the count of changes that could put something inside
// a resting mover. The move itself, collide and slide, is CharacterMover.cpp's.
// Depends on engine/core and Bullet.
#pragma once
#include <cstdint>
#include <memory>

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
  bool recover = true;      // its next move first pushes it out of whatever it overlaps
  uint64_t guardEpoch = 0;  // the epoch when its last move checked for overlaps
  std::unique_ptr<btConvexShape> sweepShape;  // its capsule grown by the skin width
  SweptShape sweep;                           // sweepShape's figures
};

class Movers {
 public:
  // Counts changes that could put something inside a resting mover (anything placed, shaped,
  // added or simulated, except movers moving themselves); a mover whose last overlap check saw
  // the same epoch skips the check.
  uint64_t epoch() const { return epoch_; }
  void Disturb() { epoch_++; }

  void Join(Body& b) { b.mover = std::make_unique<MoverState>(); }
  // Its sweep shape, from the shape just built.
  void ShapeBuilt(Body& b);

 private:
  uint64_t epoch_ = 1;
};

}  // namespace fc::physics
