/*
 * Works out which colliders each trigger body overlaps and tells the components on both objects
 * when a pair starts or ends. UpdateTriggers gathers candidates by box, confirms them by convex
 * distance and merges the sorted result into the pairs kept from the previous call; messages go
 * out only after all triggers are merged. A pair held in a trigger's overlaps is also counted in
 * the other body's pairs, so code that adds, drops or moves one must adjust both. The EndPairs
 * functions drop pairs outside that update, and RetargetPairs moves them to another body silently.
 */
#include <algorithm>

#include "engine/physics/PhysicsInternal.h"

namespace fc {

using namespace physics;

void PhysicsWorld::Impl::AddGhostsIn(const btVector3& mn, const btVector3& mx, std::vector<Body*>& out) {
  if (!ghosts.m_root) return;
  struct Collect : btDbvt::ICollide {
    std::vector<Body*>* out;
    void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<Body*>(leaf->data)); }
  } collect;
  collect.out = &out;
  ghosts.collideTVNoStackAlloc(ghosts.m_root, btDbvtVolume::FromMM(mn, mx), nodeStack, collect);
}

// Keeps triggerReach a box around all triggers with room to spare, so the ghosts behind are placed
// again only when a trigger leaves it. A lone trigger spanning 0..2 on an axis gives -4..6: moving
// to 3..5 changes nothing, moving to 5..7 makes a new reach of 1..11.
void PhysicsWorld::Impl::UpdateTriggerReach() {
  // Room for the triggers to move before the ghosts left behind are looked at again.
  constexpr btScalar kRoom = 4;
  btDbvtVolume all;
  for (size_t i = 0; i < triggers.size(); i++) {
    btVector3 mn, mx;
    triggers[i]->co->getCollisionShape()->getAabb(triggers[i]->co->getWorldTransform(), mn, mx);
    const btDbvtVolume box = btDbvtVolume::FromMM(mn, mx);
    // The first box is assigned, not merged, because a default btDbvtVolume is uninitialised.
    if (i == 0) {
      all = box;
    } else {
      Merge(all, box, all);
    }
  }
  if (triggers.empty() || triggerReach.Contain(all)) return;
  all.Expand(btVector3(kRoom, kRoom, kRoom));
  triggerReach = all;
  std::vector<Body*> behind;
  // The list is taken out first, so anything added to ghostsBehind while placing does not disturb
  // this loop.
  behind.swap(ghostsBehind);
  for (Body* b : behind) {
    b->ghostBehind = false;
    const Transform& t = b->object->transform();
    Place(*b, t.position(), t.rotation());
  }
}

void PhysicsWorld::Impl::UpdateTriggers() {
  if (triggers.empty()) return;
  UpdateTriggerReach();
  // Shapes that only touch (a zone standing on the floor) do not overlap.
  constexpr float kTouching = -1e-4f;
  std::vector<TriggerEvent>& events = triggerEvents;
  std::vector<TriggerPair>& now = triggerNow;
  std::vector<TriggerPair>& merged = triggerMerged;
  events.clear();
  for (Body* t : triggers) {
    now.clear();
    btVector3 mn, mx;
    t->co->getCollisionShape()->getAabb(t->co->getWorldTransform(), mn, mx);
    std::vector<Body*>& candidates = QueryAabb(mn, mx);
    // Appends to the list QueryAabb returned, so both sources go through the same tests.
    AddGhostsIn(mn, mx, candidates);
    const btTransform& tt = t->co->getWorldTransform();
    Rigidbody* own = t->collider->attachedRigidbody();
    for (Body* o : candidates) {
      if (o == t || o->object == t->object) continue;
      // First means the lower address; SendTriggerMessage still tells both objects.
      if (o->trigger && o < t) continue;  // a pair of triggers is kept by the first one
      if (o->kind == Kind::Rigid) {
        if (own && own == o->owner) continue;
        // Each child is tested by itself, so one body can hold several pairs with a trigger, one
        // per child collider, and its count rises for each.
        for (int i = 0; i < static_cast<int>(o->children.size()); i++) {
          btTransform ct;
          const btConvexShape* cs = ChildShape(*o, i, ct);
          // The distance is negative when the shapes overlap: -0.00005 is not below kTouching and
          // counts as touching, -0.01 makes a pair.
          if (ConvexDistance(t->convex(), tt, cs, ct) < kTouching) now.push_back({o, o->children[size_t(i)]->collider, false});
        }
      } else {
        if (own && own == o->collider->attachedRigidbody()) continue;
        if (ConvexDistance(t->convex(), tt, o->convex(), o->co->getWorldTransform()) < kTouching)
          now.push_back({o, o->collider, false});
      }
    }
    auto byCollider = [](const TriggerPair& a, const TriggerPair& b) { return a.collider < b.collider; };
    std::sort(now.begin(), now.end(), byCollider);
    // Old list is sorted the same way: walk both.
    auto& old = t->overlaps;
    merged.clear();
    size_t i = 0, j = 0;
    // With old {A, C} and now {B, C}, A ends, B enters and C keeps its announced flag without an
    // event.
    while (i < old.size() || j < now.size()) {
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
        // The same collider may now belong to another body; the count moves with it, and nobody is
        // told.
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
  for (const TriggerEvent& e : events) {
    Body* t = e.trigger;
    // The pointer is only compared here, before any use, because an earlier handler may have
    // removed the trigger.
    if (std::find(triggers.begin(), triggers.end(), t) == triggers.end()) continue;
    if (e.enter) {
      auto it = std::find_if(t->overlaps.begin(), t->overlaps.end(),
                             [&](const TriggerPair& p) { return p.collider == e.other; });
      if (it == t->overlaps.end() || it->announced) continue;
      // Set before sending, so a handler that ends the pair at once still causes an exit.
      it->announced = true;
    }
    SendTriggerMessage(*t->collider, *e.other, e.enter);
  }
}

// Both objects hear of it: the trigger's components get the other collider, the other's get the
// trigger. The component lists are copied first, since a handler may add or remove components.
void PhysicsWorld::Impl::SendTriggerMessage(Collider& trigger, Collider& other, bool enter) {
  auto tell = [&](GameObject& object, Collider& about) {
    std::vector<Component*> receivers;
    for (const auto& comp : object.components()) receivers.push_back(comp.get());
    for (Component* r : receivers) {
      if (enter) {
        engine.SendTriggerEnter(*r, about);
      } else {
        engine.SendTriggerExit(*r, about);
      }
    }
  };
  tell(trigger.gameObject(), other);
  tell(other.gameObject(), trigger);
}

namespace {

// Ends the pairs of every trigger that match, then sends the exits of those announced.
template <class Matches>
void EndPairsWhere(PhysicsWorld::Impl& w, Matches matches, bool quiet) {
  // Exits are collected and sent after the walk, so handlers cannot change a list being walked.
  std::vector<std::pair<Body*, Collider*>> ended;
  for (Body* t : w.triggers) {
    auto& list = t->overlaps;
    for (size_t i = 0; i < list.size();) {
      if (matches(list[i])) {
        if (list[i].announced) ended.push_back({t, list[i].collider});
        list[i].other->pairs--;
        // Erasing keeps the collider order the merge relies on and brings the next pair to i.
        list.erase(list.begin() + static_cast<long>(i));
      } else {
        i++;
      }
    }
  }
  if (!quiet)
    for (auto& [t, other] : ended) w.SendTriggerMessage(*t->collider, *other, false);
}

}  // namespace

// Covers both roles of a body: the pairs it holds as a trigger, then those where it is the other
// body. Its own list is emptied and the counts lowered before any handler runs.
void PhysicsWorld::Impl::EndPairsOf(Body& b, bool quiet) {
  if (b.trigger) {
    std::vector<TriggerPair> ended;
    ended.swap(b.overlaps);
    for (const TriggerPair& p : ended) p.other->pairs--;
    if (!quiet)
      for (const TriggerPair& p : ended)
        if (p.announced) SendTriggerMessage(*b.collider, *p.collider, false);
  }
  if (b.pairs <= 0) return;
  EndPairsWhere(*this, [&](const TriggerPair& p) { return p.other == &b; }, quiet);
}

void PhysicsWorld::Impl::EndPairsOfCollider(Collider& c, bool quiet) {
  EndPairsWhere(*this, [&](const TriggerPair& p) { return p.collider == &c; }, quiet);
}

// Keeps the announced flags, so a change of body causes no exit and enter. A null only moves all
// pairs of from.
void PhysicsWorld::Impl::RetargetPairs(Body& from, Body& to, Collider* only) {
  if (from.pairs <= 0) return;
  for (Body* t : triggers)
    for (TriggerPair& p : t->overlaps)
      if (p.other == &from && (!only || p.collider == only)) {
        p.other = &to;
        from.pairs--;
        to.pairs++;
      }
}

}  // namespace fc
