/*
 * Keeps an object in step with its record in a surface's crowd. Joining finds the surface under
 * the object, which answers through Joined, where surface_ and crowdIndex_ are set together. A
 * destination is remembered even outside a crowd and requested once the agent is in one. After
 * each crowd step the surface calls Moved, which copies place and velocity back and turns the
 * object.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshSurface.h"

namespace fc {

void NavMeshAgent::Bind(ClassBuilder<NavMeshAgent>& c) {
  c.field("speed", &NavMeshAgent::speed)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("radius", &NavMeshAgent::radius)
      .check("radius", &NavMeshAgent::radius, CheckNavLength<kMostAgentRadius>)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .readOnly("destination", &NavMeshAgent::destination)
      .readOnly("hasPath", &NavMeshAgent::hasPath)
      .readOnly("remainingDistance", &NavMeshAgent::remainingDistance)
      .readOnly("velocity", &NavMeshAgent::velocity)
      .op("SetDestination", &NavMeshAgent::SetDestination);
}

namespace {
// A destination this close to the one being walked to is the same one.
constexpr float kSameDestination = 0.01f;
// The object moved further than this from where the agent put it was moved from outside.
constexpr float kMovedFromOutside = 0.05f;
}  // namespace

void NavMeshAgent::Start() {
  started_ = true;
  join();
}
// Does nothing before Start, so the first join is Start's; enabling again later rejoins.
void NavMeshAgent::OnEnable() {
  if (started_) join();
}
void NavMeshAgent::OnDisable() { leave(); }
void NavMeshAgent::OnDestroy() { leave(); }

void NavMeshAgent::join() {
  if (surface_) return;
  if (NavMeshSurface* s = NavMeshSurface::Under(engine(), transform().position())) s->Join(*this);
  // Join sets surface_ through Joined, so it is still null here if the crowd refused. A
  // destination set before joining is requested now.
  if (surface_ && wantsTarget_) requestTarget();
}

void NavMeshAgent::leave() {
  if (surface_) surface_->Leave(*this);
  velocity = Vec3{};
}

void NavMeshAgent::Joined(NavMeshSurface* surface, int index) {
  surface_ = surface;
  crowdIndex_ = index;
  if (!surface) return;
  const dtCrowdAgent* a = surface->crowd().getAgent(index);
  // Must match the object's new place, or the next Moved would take this snap onto the mesh for a
  // move from outside.
  placed_ = {a->npos[0], a->npos[1], a->npos[2]};
  transform().SetPosition(placed_);
}

void NavMeshAgent::SetDestination(Vec3 point) {
  if (wantsTarget_ && (point - destination).sqrLength() < kSameDestination * kSameDestination) return;
  destination = point;
  wantsTarget_ = true;
  if (surface_) requestTarget();
}

void NavMeshAgent::requestTarget() {
  dtCrowd& crowd = surface_->crowd();
  const dtNavMeshQuery* query = crowd.getNavMeshQuery();
  const float extents[3] = {4, 4, 4};
  dtPolyRef ref = 0;
  float nearest[3];
  // The search can succeed with ref still 0 when no polygon lies within the extents, so ref is
  // tested too. The request is only queued: the crowd plans the path in later updates.
  hasPath = dtStatusSucceed(query->findNearestPoly(&destination.x, extents, crowd.getFilter(0), &ref, nearest)) &&
            ref && crowd.requestMoveTarget(crowdIndex_, ref, nearest);
  remainingDistance = hasPath ? Distance(transform().position(), destination) : 0;
}

void NavMeshAgent::Moved(float dt) {
  dtCrowd& crowd = surface_->crowd();
  // Put somewhere else from outside: the agent starts again from there.
  if ((transform().position() - placed_).sqrLength() > kMovedFromOutside * kMovedFromOutside) {
    NavMeshSurface* s = surface_;
    s->Leave(*this);
    s->Join(*this);
    if (surface_ && wantsTarget_) requestTarget();
    return;
  }
  const dtCrowdAgent* a = crowd.getAgent(crowdIndex_);
  const Vec3 at{a->npos[0], a->npos[1], a->npos[2]};
  velocity = {a->vel[0], a->vel[1], a->vel[2]};

  if (hasPath) {
    // Along the corners the crowd steers by, then straight on from the last one it sees.
    float left = 0;
    Vec3 from = at;
    for (int i = 0; i < a->ncorners; i++) {
      const Vec3 corner{a->cornerVerts[i * 3], a->cornerVerts[i * 3 + 1], a->cornerVerts[i * 3 + 2]};
      left += Distance(from, corner);
      from = corner;
    }
    const float* end = a->corridor.getTarget();
    // The end flag means the last corner is already the target. Without it, corners 3 m and then 2
    // m along, with the target 6 m beyond, give 11 m.
    if (a->ncorners == 0 || !(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END))
      left += Distance(from, {end[0], end[1], end[2]});
    remainingDistance = left;
    if (stoppingDistance > 0 && left <= stoppingDistance) {
      crowd.resetMoveTarget(crowdIndex_);
      hasPath = false;
    }
  }

  placed_ = at;
  transform().SetPosition(at);
  const Vec3 flat{velocity.x, 0, velocity.z};
  if (flat.sqrLength() > 0.01f) {
    const float want = std::atan2(flat.x, flat.z) * kRad2Deg;
    const float have = transform().eulerAngles().y;
    // Takes the shorter way round: from -170 to 170 degrees is 340, which becomes -20. At 120
    // degrees/s and 0.02 s the step is 2.4, so the new heading is -172.4.
    const float turn = std::remainder(want - have, 360.0f);
    const float step = angularSpeed * dt;
    transform().SetRotation(Quat::Euler(0, have + std::clamp(turn, -step, step), 0));
  }
}

}  // namespace fc
