// Trigger volumes: each trigger's overlaps with the other colliders, their enter and leave
// messages, and the colliders only triggers see (ghosts), kept in a tree of their own, not in
// Bullet's broadphase, so that no contact, cast or mover ever meets them.
// Depends on engine/core and Bullet.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Body.h"

namespace fc::physics {

// A trigger's current overlap with another collider (`other` is the Bullet body that holds it).
struct TriggerPair {
  Body* other;
  Collider* collider;
  bool announced;  // its enter was sent (so its end sends an exit)
};

struct TriggerState {
  std::vector<TriggerPair> overlaps;  // what it overlaps now, by collider
};

struct GhostState {
  btDbvtNode* leaf = nullptr;
  btVector3 min{0, 0, 0};  // its box's lower corner when its leaf last moved
  btDbvtVolume volume;     // its leaf's box, kept here: the leaf is a cache miss away
  // A ghost far from every trigger is not moved with its object: its Bullet object and leaf stay
  // where they were (away from every trigger too) until a move or a trigger brings it near one.
  bool behind = false;
};

class TriggerVolumes {
 public:
  explicit TriggerVolumes(PhysicsWorld::Impl& world) : w_(world) {}

  // A collider joins: a trigger (isTrigger, read once) or a ghost gets its state.
  void Join(Body& b, bool isTrigger, bool onlyTriggersSee);
  void Leave(Body& b);  // after its pairs ended, before it is freed
  // The body's Bullet object moved, changed shape or came into the world: its pairs are tested
  // again at the next update.
  void Moved(Body& b);
  // Which colliders belong to which rigid body changed: every pair is tested again.
  void RetestAll() { retestAll_ = true; }

  // Each step: the overlaps that began and ended, and their messages.
  void Update();
  void EndPairsOf(Body& b, bool quiet);  // b leaves: its overlaps end
  void EndPairsOfCollider(Collider& c, bool quiet);
  // The pairs whose other side is `from` (only those of collider `only`, if given) move to `to`.
  void RetargetPairs(Body& from, Body& to, Collider* only);

  // Ghosts: their leaves in the ghosts' tree.
  void AddGhost(Body& b);
  void RemoveGhost(Body& b);
  void MoveGhost(Body& b);
  // A ghost that no trigger can meet at `at`; it is left behind (see GhostState::behind).
  bool LeaveGhostBehind(Body& b, Vec3 at);
  // The world goes: every ghost is out of it.
  void ForgetGhosts();

 private:
  struct Event {
    Body* trigger;
    Collider* other;
    bool enter;
  };
  void NoLongerBehind(Body& b);
  // The triggers' boxes: a wider reach when they have left it, and the ghosts left behind that
  // are now inside it catch up with their objects.
  void UpdateReach();
  // Appends the ghosts whose leaves touch the box.
  void AddGhostsIn(const btVector3& mn, const btVector3& mx, std::vector<Body*>& out);
  void SendMessage(Collider& trigger, Collider& other, bool enter);
  // Ends the pairs of every trigger that match, then sends the exits of those announced.
  template <class Matches>
  void EndPairsWhere(Matches matches, bool quiet);

  PhysicsWorld::Impl& w_;
  std::vector<Body*> triggers_;
  btDbvt ghosts_;  // the colliders only triggers see
  // Where the triggers are, with room to move: a ghost whose old leaf and new place both lie
  // outside it cannot meet a trigger, so it need not be moved (a city's wheels, mostly).
  btDbvtVolume reach_ = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(-1, -1, -1));
  std::vector<Body*> ghostsBehind_;
  uint64_t round_ = 1;                       // of updates; Body::movedIn is the round it moved in
  std::vector<Body*> moved_, movedBefore_;   // moved in this round, and in the one being updated
  bool retestAll_ = false;
  std::vector<Event> events_;
  std::vector<TriggerPair> now_, merged_;
  btAlignedObjectArray<const btDbvtNode*> nodeStack_;
};

}  // namespace fc::physics
