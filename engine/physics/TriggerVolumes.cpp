/*
 * Finds which colliders each trigger overlaps and tells both objects when an overlap begins or
 * ends. Bodies that move are listed for the current round; Update takes that list, normally
 * retests only pairs with a moved side, compares the result with each trigger's stored pairs and
 * sends messages once the lists are settled. Ghosts live in a tree of their own, and those far
 * from the triggers stay where they were until UpdateReach places them again. Each stored pair
 * counts once in its other body's `pairs`, so code that adds, drops or retargets a pair must
 * adjust that count.
 */
#include "engine/physics/TriggerVolumes.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"

namespace fc::physics {

// The two states are independent: a body with both is a trigger that only triggers see.
void TriggerVolumes::Join(Body& b, bool isTrigger, bool onlyTriggersSee) {
  if (isTrigger) {
    b.trigger = std::make_unique<TriggerState>();
    triggers_.push_back(&b);
  }
  if (onlyTriggersSee) b.ghost = std::make_unique<GhostState>();
}

void TriggerVolumes::Leave(Body& b) {
  if (b.trigger) triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), &b), triggers_.end());
  if (b.movedIn == round_) moved_.erase(std::remove(moved_.begin(), moved_.end(), &b), moved_.end());
}

// The stamp keeps a body in the list once however often it moves, and lets Update tell whether it
// moved without a search.
void TriggerVolumes::Moved(Body& b) {
  if (b.movedIn == round_) return;
  b.movedIn = round_;
  moved_.push_back(&b);
}

// ---------------------------------------------------------------- ghosts

void TriggerVolumes::AddGhost(Body& b) {
  Moved(b);
  GhostState& g = *b.ghost;
  btVector3 mn, mx;
  b.co->getCollisionShape()->getAabb(b.co->getWorldTransform(), mn, mx);
  g.leaf = ghosts_.insert(btDbvtVolume::FromMM(mn, mx), &b);
  g.min = mn;
  g.volume = g.leaf->volume;
}

void TriggerVolumes::RemoveGhost(Body& b) {
  NoLongerBehind(b);
  ghosts_.remove(b.ghost->leaf);
  b.ghost->leaf = nullptr;
}

void TriggerVolumes::MoveGhost(Body& b) {
  // Fattened along the way it moves, so that a steady motion moves the leaf only every few steps.
  constexpr btScalar kMargin = 0.25f;
  GhostState& g = *b.ghost;
  btVector3 mn, mx;
  b.co->getCollisionShape()->getAabb(b.co->getWorldTransform(), mn, mx);
  // The shift since the previous call. Bullet leaves the leaf alone while its box still holds the
  // new one; otherwise it adds the margin all round and the motion ahead. A box at x 0.1 to 1.1
  // that moved by 0.1 gets a leaf from -0.15 to 1.45, enough for three more such steps.
  const btVector3 motion = mn - g.min;
  btDbvtVolume volume = btDbvtVolume::FromMM(mn, mx);
  ghosts_.update(g.leaf, volume, motion, kMargin);
  g.min = mn;
  g.volume = g.leaf->volume;
  // Reported even when the leaf stayed, because the shape inside it moved and its overlaps may
  // have changed.
  Moved(b);
}

// True means the caller may skip the move. A trigger is refused, since its Bullet transform is
// what the overlap tests and the reach are measured from.
bool TriggerVolumes::LeaveGhostBehind(Body& b, Vec3 at) {
  if (!b.ghost || b.trigger || !b.inWorld) return false;
  GhostState& g = *b.ghost;
  // A box round the shape however it is turned (a box's half sizes added up hold its corners).
  const btScalar reach = b.builtDims.x() + b.builtDims.y() + b.builtDims.z() + 0.01f;
  const btVector3 centre = ToBt(at);
  const btDbvtVolume box = btDbvtVolume::FromCE(centre, btVector3(reach, reach, reach));
  // Both places count: the new one because a pair could begin there, the old leaf because a ghost
  // that was near a trigger must be seen to leave.
  if (Intersect(box, reach_) || Intersect(g.volume, reach_)) {
    NoLongerBehind(b);
    return false;
  }
  if (!g.behind) {
    g.behind = true;
    ghostsBehind_.push_back(&b);
  }
  return true;
}

void TriggerVolumes::NoLongerBehind(Body& b) {
  if (!b.ghost->behind) return;
  b.ghost->behind = false;
  ghostsBehind_.erase(std::remove(ghostsBehind_.begin(), ghostsBehind_.end(), &b), ghostsBehind_.end());
}

// Writes to each body through its leaf, so the bodies must still exist. The leaves themselves stay
// in the tree.
void TriggerVolumes::ForgetGhosts() {
  struct Out : btDbvt::ICollide {
    void Process(const btDbvtNode* leaf) override { static_cast<Body*>(leaf->data)->inWorld = false; }
  } out;
  if (ghosts_.m_root) ghosts_.enumLeaves(ghosts_.m_root, out);
}

void TriggerVolumes::AddGhostsIn(const btVector3& mn, const btVector3& mx, std::vector<Body*>& out) {
  if (!ghosts_.m_root) return;
  struct Collect : btDbvt::ICollide {
    std::vector<Body*>* out;
    void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<Body*>(leaf->data)); }
  } collect;
  collect.out = &out;
  ghosts_.collideTVNoStackAlloc(ghosts_.m_root, btDbvtVolume::FromMM(mn, mx), nodeStack_, collect);
}

// ---------------------------------------------------------------- overlaps

void TriggerVolumes::UpdateReach() {
  // Room for the triggers to move before the ghosts left behind are looked at again.
  constexpr btScalar kRoom = 4;
  btDbvtVolume all;
  for (size_t i = 0; i < triggers_.size(); i++) {
    btVector3 mn, mx;
    triggers_[i]->co->getCollisionShape()->getAabb(triggers_[i]->co->getWorldTransform(), mn, mx);
    const btDbvtVolume box = btDbvtVolume::FromMM(mn, mx);
    if (i == 0) {
      all = box;
    } else {
      Merge(all, box, all);
    }
  }
  // The empty test comes first because `all` was never filled in without triggers. While the old
  // reach still holds every trigger box, nothing needs looking at.
  if (triggers_.empty() || reach_.Contain(all)) return;
  // A single trigger at x 0 to 1 gets a reach of -4 to 5, so it can move 4 either way before this
  // runs again.
  all.Expand(btVector3(kRoom, kRoom, kRoom));
  reach_ = all;
  // Swapped out and unmarked first, so that a ghost still too far away can be put back on
  // ghostsBehind_ without disturbing the loop.
  std::vector<Body*> behind;
  behind.swap(ghostsBehind_);
  for (Body* b : behind) {
    b->ghost->behind = false;
    const Transform& t = b->object->transform();
    w_.Place(*b, t.position(), t.rotation());
  }
}

void TriggerVolumes::Update() {
  // Without triggers the round stands still, and the stamps keep moved_ to one entry per body.
  if (triggers_.empty()) return;
  // Must run before round_ advances, so that moves reported while ghosts catch up are tested in
  // this update.
  UpdateReach();
  // Shapes that only touch (a zone standing on the floor) do not overlap.
  constexpr float kTouching = -1e-4f;
  std::vector<Event>& events = events_;
  std::vector<TriggerPair>& now = now_;
  std::vector<TriggerPair>& merged = merged_;
  events.clear();
  // What moved since the last update (a handler's moves count for the next one). A pair of which
  // neither side moved overlaps as it did: a trigger that has not moved keeps those pairs and
  // tests only what moved.
  const uint64_t round = round_++;
  std::vector<Body*>& moved = movedBefore_;
  moved.swap(moved_);
  moved_.clear();
  const bool retestAll = retestAll_;
  retestAll_ = false;
  // Lets a trigger skip the search of its old pairs when nothing that moved is the other side of a
  // pair.
  const bool anyPairMoved = std::any_of(moved.begin(), moved.end(), [](const Body* b) { return b->pairs > 0; });
  for (Body* t : triggers_) {
    now.clear();
    btVector3 mn, mx;
    t->co->getCollisionShape()->getAabb(t->co->getWorldTransform(), mn, mx);
    const btTransform& tt = t->co->getWorldTransform();
    Rigidbody* own = t->collider->attachedRigidbody();
    auto test = [&](Body* o) {
      if (o == t || o->object == t->object) return;
      // The trigger with the lower address keeps the pair, so two triggers do not report each
      // other twice.
      if (o->trigger && o < t) return;  // a pair of triggers is kept by the first one
      if (o->kind == Kind::Rigid) {
        if (own && own == o->owner) return;
        const std::vector<Body*>& children = o->rigid->children;
        // A compound gives one pair per child collider, all with the rigid body as `other`, so
        // each collider has its own enter and exit.
        for (int i = 0; i < static_cast<int>(children.size()); i++) {
          btTransform ct;
          const btConvexShape* cs = ChildShape(*o, i, ct);
          w_.stats.overlapTests++;
          if (ConvexDistance(t->convex(), tt, cs, ct) < kTouching) now.push_back({o, children[size_t(i)]->collider, false});
        }
      } else {
        if (own && own == o->collider->attachedRigidbody()) return;
        w_.stats.overlapTests++;
        if (ConvexDistance(t->convex(), tt, o->convex(), o->co->getWorldTransform()) < kTouching)
          now.push_back({o, o->collider, false});
      }
    };
    // A trigger that moved may meet things that did not, so it asks the broadphase and the ghost
    // tree for everything near its box.
    if (retestAll || t->movedIn == round) {
      std::vector<Body*>& candidates = w_.queries.QueryAabb(mn, mx);
      AddGhostsIn(mn, mx, candidates);
      for (Body* o : candidates) test(o);
    } else {
      const btDbvtVolume box = btDbvtVolume::FromMM(mn, mx);
      // A cheap box test that may let through bodies which `test` then finds apart. A ghost's box
      // is its fattened leaf.
      auto near = [&](const Body* o) {
        if (!o->inWorld) return false;
        return Intersect(o->ghost ? o->ghost->volume : btDbvtVolume::FromMM(o->proxy->m_aabbMin, o->proxy->m_aabbMax), box);
      };
      const std::vector<TriggerPair>& old = t->trigger->overlaps;
      // The old pairs are checked too: a body that has moved right away is no longer near, yet its
      // pair must end.
      const bool touched =
          std::any_of(moved.begin(), moved.end(), near) ||
          (anyPairMoved && std::any_of(old.begin(), old.end(), [&](const TriggerPair& p) { return p.other->movedIn == round; }));
      if (!touched) continue;  // nothing it overlaps or could overlap moved: its pairs stand
      // Pairs whose other side stood still are carried over untested. Those that moved are left
      // out here and come back only if the test below still finds them overlapping.
      for (const TriggerPair& p : old)
        if (p.other->movedIn != round) now.push_back({p.other, p.collider, false});
      for (Body* o : moved)
        if (near(o)) test(o);
    }
    auto byCollider = [](const TriggerPair& a, const TriggerPair& b) { return a.collider < b.collider; };
    std::sort(now.begin(), now.end(), byCollider);
    // Old list is sorted the same way: walk both.
    auto& old = t->trigger->overlaps;
    merged.clear();
    size_t i = 0, j = 0;
    while (i < old.size() || j < now.size()) {
      // Old {A, B} against new {B, C}: A ends, with an exit if its enter was sent; B is kept with
      // its announced flag; C begins.
      if (j == now.size() || (i < old.size() && old[i].collider < now[j].collider)) {
        if (old[i].announced) events.push_back({t, old[i].collider, false});
        old[i].other->pairs--;
        i++;
      } else if (i == old.size() || now[j].collider < old[i].collider) {
        now[j].other->pairs++;
        merged.push_back(now[j]);
        events.push_back({t, now[j].collider, true});
        j++;
      } else {
        TriggerPair p = old[i];
        // The same collider may now be held by another body, such as a compound it has joined. The
        // pair goes on without messages and only the counts move.
        if (p.other != now[j].other) {
          p.other->pairs--;
          now[j].other->pairs++;
          p.other = now[j].other;
        }
        merged.push_back(p);
        i++;
        j++;
      }
    }
    old.swap(merged);
  }
  // Handlers may disable or destroy colliders; a pair ended meanwhile sends no late enter.
  for (const Event& e : events) {
    Body* t = e.trigger;
    // Compared by address before it is dereferenced, since an earlier handler may have made the
    // trigger leave.
    if (std::find(triggers_.begin(), triggers_.end(), t) == triggers_.end()) continue;
    if (e.enter) {
      auto& overlaps = t->trigger->overlaps;
      auto it = std::find_if(overlaps.begin(), overlaps.end(), [&](const TriggerPair& p) { return p.collider == e.other; });
      if (it == overlaps.end() || it->announced) continue;
      // Set before sending, so that a handler which ends this very pair also causes its exit.
      it->announced = true;
    }
    SendMessage(*t->collider, *e.other, e.enter);
  }
}

// Both objects hear of it: the trigger's components get the other collider, the other's get the
// trigger. The component lists are copied first, since a handler may add or remove components.
void TriggerVolumes::SendMessage(Collider& trigger, Collider& other, bool enter) {
  auto tell = [&](GameObject& object, Collider& about) {
    std::vector<Component*> receivers;
    for (const auto& comp : object.components()) receivers.push_back(comp.get());
    for (Component* r : receivers) {
      if (enter) {
        w_.engine.SendTriggerEnter(*r, about);
      } else {
        w_.engine.SendTriggerExit(*r, about);
      }
    }
  };
  tell(trigger.gameObject(), other);
  tell(other.gameObject(), trigger);
}

template <class Matches>
void TriggerVolumes::EndPairsWhere(Matches matches, bool quiet) {
  // Exits are collected first and sent after the walk, because a handler may change the lists
  // being walked.
  std::vector<std::pair<Body*, Collider*>> ended;
  for (Body* t : triggers_) {
    auto& list = t->trigger->overlaps;
    for (size_t i = 0; i < list.size();) {
      if (matches(list[i])) {
        if (list[i].announced) ended.push_back({t, list[i].collider});
        list[i].other->pairs--;
        list.erase(list.begin() + static_cast<long>(i));
      } else {
        i++;
      }
    }
  }
  if (!quiet)
    for (auto& [t, other] : ended) SendMessage(*t->collider, *other, false);
}

void TriggerVolumes::EndPairsOf(Body& b, bool quiet) {
  if (b.trigger) {
    std::vector<TriggerPair> ended;
    // b's own list is emptied before any message goes out, so a handler that gets back here finds
    // nothing to end twice.
    ended.swap(b.trigger->overlaps);
    for (const TriggerPair& p : ended) p.other->pairs--;
    if (!quiet)
      for (const TriggerPair& p : ended)
        if (p.announced) SendMessage(*b.collider, *p.collider, false);
  }
  // The count saves a search of every trigger's list when no pair has b as its other side.
  if (b.pairs <= 0) return;
  EndPairsWhere([&](const TriggerPair& p) { return p.other == &b; }, quiet);
}

void TriggerVolumes::EndPairsOfCollider(Collider& c, bool quiet) {
  EndPairsWhere([&](const TriggerPair& p) { return p.collider == &c; }, quiet);
}

// Keeps each pair's announced flag, so a collider that changes bodies inside a trigger sends no
// exit and second enter.
void TriggerVolumes::RetargetPairs(Body& from, Body& to, Collider* only) {
  if (from.pairs <= 0) return;
  for (Body* t : triggers_)
    for (TriggerPair& p : t->trigger->overlaps)
      if (p.other == &from && (!only || p.collider == only)) {
        p.other = &to;
        from.pairs--;
        to.pairs++;
      }
}

}  // namespace fc::physics
