#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/SlidePlanes.h"

namespace fc {

using namespace physics;

void CharacterMover::Bind(ClassBuilder<CharacterMover>& c) {
  c.field("height", &CharacterMover::height)
      .field("radius", &CharacterMover::radius)
      .field("skinWidth", &CharacterMover::skinWidth)
      .field("slopeLimit", &CharacterMover::slopeLimit)
      .field("stepOffset", &CharacterMover::stepOffset)
      .field("center", static_cast<Vec3 CharacterMover::*>(&Collider::center));
}

namespace {

struct Hit {
  bool hit = false;
  float fraction = 1;
  btVector3 normal{0, 1, 0}, point{0, 0, 0};
};

// One move: the sweeps and the collide-and-slide loop around them.
struct Mover {
  PhysicsWorld::Impl& w;
  Body& b;
  QueryFilter filter;
  float cosLimit;
  float skin;
  int flags = 0;
  bool sideBlocked = false;  // a side pass met something it may step onto

  Hit Sweep(const btVector3& from, const btVector3& motion) const {
    Hit h;
    if (motion.length2() < 1e-14f) return h;
    ClosestSweep cb;
    cb.filter = filter;
    w.stats.sweeps++;
    w.queries.SweepShape(b.mover->sweep, from, from + motion, cb);
    if (!cb.object) return h;
    h.hit = true;
    h.fraction = float(cb.m_closestHitFraction);
    h.normal = cb.normal.fuzzyZero() ? btVector3(0, 1, 0) : cb.normal.normalized();
    h.point = cb.point;
    return h;
  }

  bool Walkable(const btVector3& n) const { return n.y() >= cosLimit - 1e-4f; }

  void Classify(const btVector3& n) {
    if (Walkable(n) && n.y() > 0.01f) {
      flags |= kCollidedBelow;
    } else if (n.y() <= -0.5f) {
      flags |= kCollidedAbove;
    } else {
      flags |= kCollidedSides;
    }
  }

  float Bottom(const btVector3& p) const { return float(p.y()) - b.moverHalfHeight() - skin; }

  // Collide and slide along what it meets, one sweep for each plane the solver can hold.
  btVector3 Slide(btVector3 p, btVector3 motion, Pass pass, float stepOffset) {
    const btVector3 wanted = motion;
    SlidePlanes planes;
    for (int it = 0; it < SlidePlanes::kCapacity && motion.length2() > 1e-12f; it++) {
      Hit h = Sweep(p, motion);
      if (!h.hit) {
        p += motion;
        break;
      }
      const btVector3 n = h.normal;
      p += motion * h.fraction + n * kMoverBackoff;
      Classify(n);
      const bool walkable = Walkable(n);
      // Something low or a slope too steep to walk, not a ceiling: a step up may get over it.
      if (pass == Pass::Side && !walkable && n.y() > -0.5f &&
          (n.y() > 0.01f || float(h.point.y()) <= Bottom(p) + stepOffset + 1e-3f))
        sideBlocked = true;
      motion = planes.Clip(motion * (1 - h.fraction), SlidePlane(n, pass, walkable));
      if (pass == Pass::SideNoClimb) motion.setY(0);
      if (motion.dot(wanted) <= 0) break;  // never turn back against the wanted move
    }
    return p;
  }

  // After a side pass from sideStart blocked by something low: the same level move made up to
  // `step` higher and set down again, taken if it gets further (p moves onto the step).
  void StepUp(btVector3& p, const btVector3& sideStart, const btVector3& level, float step) {
    const btVector3 dir = level.normalized();
    const float plain = float((p - sideStart).dot(dir));
    Mover s = *this;
    s.flags = 0;
    btVector3 q = sideStart;
    const Hit up = s.Sweep(q, btVector3(0, step, 0));
    const float lift = up.hit ? step * up.fraction : step;
    if (lift <= 1e-3f) return;
    q.setY(q.y() + lift - (up.hit ? kMoverBackoff : 0));
    q = s.Slide(q, level, Pass::SideNoClimb, 0);
    const float ahead = float((q - sideStart).dot(dir));
    if (ahead <= plain + 1e-4f) return;
    const Hit down = s.Sweep(q, btVector3(0, -lift, 0));
    if (!down.hit) {
      q.setY(q.y() - lift);
    } else if (float(down.point.y()) <= Bottom(sideStart) + step + 1e-3f && s.StepLanding(down, dir)) {
      q.setY(q.y() - lift * down.fraction + kMoverBackoff);
      flags |= kCollidedBelow;
    } else {
      return;
    }
    p = q;
    flags = (flags & ~kCollidedSides) | (s.flags & kCollidedSides);
  }

  // Whether a landing on a step counts: walkable ground, or the edge of a step whose top is walkable.
  bool StepLanding(const Hit& h, const btVector3& dir) const {
    if (Walkable(h.normal)) return true;
    btVector3 at = h.point + dir * 0.02f;
    btVector3 from(at.x(), at.y() + 0.05f, at.z()), to(at.x(), at.y() - 0.05f, at.z());
    ClosestRay cb;
    cb.filter = filter;
    w.stats.rays++;
    w.world.rayTest(from, to, cb);
    return cb.hasHit() && Walkable(cb.normal.normalized());
  }

  // The down pass: the falling part, plus snapping onto ground up to `snap` further below. Ground
  // too steep to stand on is slid down for the rest of the fall.
  void SnapDown(btVector3& p, float fall, float snap) {
    const Hit h = Sweep(p, btVector3(0, -(fall + snap), 0));
    if (!h.hit) {
      p.setY(p.y() - fall);
      return;
    }
    const float dist = (fall + snap) * h.fraction;
    const bool walkable = Walkable(h.normal);
    // The back-off straight up, so that standing on a slope does not creep down it.
    const float backoff = kMoverBackoff / std::max(float(h.normal.y()), 0.2f);
    if (dist <= fall + 1e-6f) {
      p.setY(p.y() - dist + backoff);
      Classify(h.normal);
      if (!walkable) {
        if (h.normal.y() > 0) flags |= kCollidedBelow;
        btVector3 rest(0, -(fall - dist), 0);
        rest -= h.normal * rest.dot(h.normal);
        if (rest.length2() > 1e-12f) p = Slide(p, rest, Pass::Down, 0);
      }
    } else if (walkable) {
      p.setY(p.y() - dist + backoff);
      flags |= kCollidedBelow;
    } else {
      p.setY(p.y() - fall);
    }
  }

  // Pushes the real capsule out of whatever it overlaps, to skin width away.
  void Recover(btVector3& p) {
    const float r = b.moverRadius(), hh = b.moverHalfHeight();
    for (int it = 0; it < 4; it++) {
      btVector3 ext(r + 1e-3f, hh + 1e-3f, r + 1e-3f);
      w.stats.overlapTests++;
      std::vector<Body*>& found = w.queries.QueryAabb(p - ext, p + ext);
      btTransform me(btMatrix3x3::getIdentity(), p);
      float deepest = -1e-4f;
      btVector3 push(0, 0, 0);
      for (Body* o : found) {
        if (!filter.Meets(o)) continue;
        int n = o->kind == Kind::Rigid ? static_cast<int>(o->rigid->children.size()) : 1;
        for (int i = 0; i < n; i++) {
          btTransform t;
          const btConvexShape* s = ChildShape(*o, i, t);
          if (!s) continue;
          btVector3 normal;
          float d = ConvexDistance(b.convex(), me, s, t, &normal);
          if (d < deepest && normal.length2() > 1e-8f) {
            deepest = d;
            push = normal.normalized();
          }
        }
      }
      if (push.isZero()) return;
      p += push * (-deepest + skin);
    }
  }
};

}  // namespace

int CharacterMover::Move(Vec3 displacement) {
  Transform& tr = transform();
  const float dt = time().deltaTime;
  auto* bp = static_cast<Body*>(body);
  if (!bp) {  // not in the world (disabled): nothing to meet
    tr.Translate(displacement);
    velocity_ = dt > 0 ? displacement / dt : Vec3{};
    collisionFlags_ = 0;
    isGrounded_ = false;
    return 0;
  }
  Body& b = *bp;
  MoverState& state = *b.mover;
  PhysicsWorld::Impl& w = *b.world;
  w.Flush();
  w.BuildShape(b, tr.lossyScale());  // height, radius, skin width or center may have changed
  const Vec3 objectStart = tr.position();
  const Quat rotation = tr.rotation();
  w.Place(b, objectStart, rotation);
  const btVector3 start = ToBt(b.syncedPos);
  const uint64_t epochAtStart = w.movers.epoch();

  const QueryFilter meets{collisionMask, false, &b};  // no triggers, nothing of its own object
  Mover m{w, b, meets, std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * kDeg2Rad), b.moverSkin()};
  btVector3 p = start;
  if (state.recover) {
    m.Recover(p);
    state.recover = false;
  }
  const bool wasGrounded = isGrounded_;
  const float step = std::max(stepOffset, 0.0f);
  const float rise = std::max(displacement.y, 0.0f), fall = std::max(-displacement.y, 0.0f);
  const btVector3 level(displacement.x, 0, displacement.z);

  // 1. Up: the rising part.
  if (rise > 0) p = m.Slide(p, btVector3(0, rise, 0), Pass::Up, 0);

  // 2. Side: the level part, then a step up if something low blocked it.
  if (level.length2() > 1e-12f) {
    const btVector3 sideStart = p;
    p = m.Slide(p, level, Pass::Side, step);
    if (m.sideBlocked && wasGrounded && rise == 0 && step > 0) m.StepUp(p, sideStart, level, step);
  }

  // 3. Down: the falling part, plus snapping to the ground within stepOffset when it was grounded.
  const float snap = wasGrounded && rise == 0 ? std::max(step, m.skin) : 0.0f;
  if (fall > 0 || snap > 0) m.SnapDown(p, fall, snap);

  // 4. Never end inside anything. The sweeps keep the capsule clear of what they meet, so this
  // is needed only when something else moved, changed or came since the last check.
  if (epochAtStart != state.guardEpoch) m.Recover(p);

  const Vec3 moved = ToFc(p - start);
  tr.SetPosition(objectStart + moved);
  w.Place(b, tr.position(), tr.rotation(), true);
  state.guardEpoch = w.movers.epoch();
  velocity_ = dt > 0 ? moved / dt : Vec3{};
  collisionFlags_ = m.flags;
  isGrounded_ = (m.flags & kCollidedBelow) != 0;
  catchFall();
  return collisionFlags_;
}

// Ground it stood on is a safe place; a fall far below all of it is a fall out of the world.
// The place it goes back to is one it stood on at least kSafePlaceAge before its last ground
// contact: the last contact itself may be the rim it slipped over.
void CharacterMover::catchFall() {
  Transform& tr = transform();
  const double now = time().time;
  if (!safeSet_) {
    safePlace_ = recentPlace_ = tr.position();
    recentAt_ = now;
    lowestGround_ = safePlace_.y;
    safeSet_ = true;
  }
  if (isGrounded_) {
    if (now - recentAt_ >= kSafePlaceAge) {
      safePlace_ = recentPlace_;
      recentPlace_ = tr.position();
      recentAt_ = now;
    }
    lowestGround_ = std::min(lowestGround_, tr.position().y);
    return;
  }
  if (tr.position().y > lowestGround_ - PhysicsWorld::kFallDepth) return;
  engine().log().Write("CharacterMover: " + ObjectPath(&gameObject()) + " fell out of the world and is put back");
  tr.SetPosition(safePlace_);
  if (auto* b = static_cast<Body*>(body)) {
    b->world->Place(*b, tr.position(), tr.rotation());
    b->mover->recover = true;
  }
  velocity_ = Vec3{};
  simpleMoveFall_ = 0;
  fallsCaught_++;
}

bool CharacterMover::SimpleMove(Vec3 speed) {
  const float dt = time().deltaTime;
  const float g = engine().module<PhysicsWorld>().gravity.y;
  simpleMoveFall_ = isGrounded_ ? g * dt : simpleMoveFall_ + g * dt;
  Move(Vec3{speed.x, simpleMoveFall_, speed.z} * dt);
  return isGrounded_;
}

}  // namespace fc
