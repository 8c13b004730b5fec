/*
 * Builds a walkable mesh from the scene's colliders and runs a Detour crowd on it. Awake makes
 * both; without a mesh crowd_ stays null, and Join and Update then do nothing. Agents sit in
 * agents_ at their crowd index, with members_ counting the filled slots, so Join, Leave and
 * initCrowd must change the crowd and both of these together. Update steps the crowd, then lets
 * the agents copy their results.
 */
#include "engine/nav/NavMeshSurface.h"

#include <DetourCrowd.h>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"

namespace fc {

void NavMeshSurface::Bind(ClassBuilder<NavMeshSurface>& c) {
  c.field("layers", &NavMeshSurface::layers)
      .field("agentRadius", &NavMeshSurface::agentRadius)
      .field("agentHeight", &NavMeshSurface::agentHeight)
      .field("maxSlope", &NavMeshSurface::maxSlope)
      .field("stepHeight", &NavMeshSurface::stepHeight)
      .check("agentRadius", &NavMeshSurface::agentRadius, CheckNavLength<kMostAgentRadius>)
      .check("agentHeight", &NavMeshSurface::agentHeight, CheckNavLength<kMostAgentHeight>)
      .check("maxSlope", &NavMeshSurface::maxSlope, CheckSlope)
      .check("stepHeight", &NavMeshSurface::stepHeight, CheckNavLength<kMostAgentHeight>);
}

// NaN fails both comparisons, so it is refused as well.
std::string CheckSlope(const float& degrees, RefResolver&) {
  return degrees >= 0 && degrees <= 90 ? "" : "expected an angle from 0 to 90 degrees";
}

// The crowd works on the mesh, so it is freed here, before mesh_ is released with the other
// members.
NavMeshSurface::~NavMeshSurface() { dtFreeCrowd(crowd_); }

void NavMeshSurface::Awake() {
  const NavGeometry geometry = NavGeometry::FromColliders(engine(), layers);
  mesh_ = NavMesh::Build(geometry, NavMeshSettings{agentRadius, agentHeight, maxSlope, stepHeight});
  if (!mesh_) {
    if (!geometry.triangles.empty())
      engine().log().Write("NavMeshSurface: " + ObjectPath(&gameObject()) +
                           " has no navigation mesh: its colliders lie too far apart to build one");
    return;
  }
  // Room for the scene's agents and as many again made later; a fuller crowd is made anew. The
  // crowd looks for neighbours within reach of its widest agent: no wider than need be.
  int agents = 0;
  crowdRadius_ = agentRadius;
  for (const auto& o : engine().objects())
    if (const auto* a = o->GetComponent<NavMeshAgent>()) {
      agents++;
      crowdRadius_ = std::max(crowdRadius_, a->radius);
    }
  // 10 agents get the minimum of 32 places, 20 get 40.
  initCrowd(std::max(32, agents * 2));
}

// The new crowd is initialised before the old one is freed, so a failure leaves the old one in
// use. The capacity must exceed the current members, or rejoining them would call back into this
// method.
bool NavMeshSurface::initCrowd(int capacity) {
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd->init(capacity, crowdRadius_, &mesh_->detour())) {
    dtFreeCrowd(crowd);
    return false;
  }
  std::vector<NavMeshAgent*> members;
  for (NavMeshAgent* a : agents_)
    if (a) members.push_back(a);
  dtFreeCrowd(crowd_);
  crowd_ = crowd;
  agents_.assign(capacity, nullptr);
  members_ = 0;
  for (NavMeshAgent* a : members) {
    a->Joined(nullptr, -1);
    Join(*a);
  }
  return true;
}

NavMeshSurface* NavMeshSurface::Under(const Engine& engine, Vec3 point) {
  for (NavMeshSurface* s : engine.FindObjectsOfType<NavMeshSurface>()) {
    Vec3 onMesh;
    if (s->mesh_ && s->mesh_->NearestPoint(point, onMesh, 2)) return s;
  }
  return nullptr;
}

bool NavMeshSurface::Join(NavMeshAgent& agent) {
  if (!crowd_) return false;
  Vec3 at;
  if (!mesh_->NearestPoint(agent.transform().position(), at, 2)) return false;
  // Growing comes before addAgent because it hands out new indices: a full crowd of 32 is remade
  // with 64 places.
  if (members_ == static_cast<int>(agents_.size()) && !initCrowd(members_ * 2)) return false;
  dtCrowdAgentParams p{};
  p.radius = agent.radius;
  p.height = agentHeight;
  p.maxAcceleration = agent.acceleration;
  p.maxSpeed = agent.speed;
  // A radius of 0.5 m looks for neighbours within 6 m and shortens paths within 15 m.
  p.collisionQueryRange = agent.radius * 12;
  p.pathOptimizationRange = agent.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
                  DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  const int index = crowd_->addAgent(&at.x, &p);
  if (index < 0) return false;
  agents_[index] = &agent;
  members_++;
  agent.Joined(this, index);
  return true;
}

void NavMeshSurface::Leave(NavMeshAgent& agent) {
  const int index = agent.crowdIndex();
  // The slot must still hold this agent, so a stale index cannot remove another one.
  if (crowd_ && index >= 0 && agents_[index] == &agent) {
    crowd_->removeAgent(index);
    agents_[index] = nullptr;
    members_--;
  }
  agent.Joined(nullptr, -1);
}

void NavMeshSurface::Update() {
  const float dt = time().deltaTime;
  if (!crowd_ || dt <= 0) return;
  crowd_->update(dt, nullptr);
  // Moved may call Leave and Join on this surface. Leave frees a slot first, so Join has no need
  // to grow agents_ during this loop.
  for (NavMeshAgent* a : agents_)
    if (a) a->Moved(dt);
}

// Agents hold a plain pointer to this surface, so it is cleared in each before the surface goes.
void NavMeshSurface::OnDestroy() {
  for (NavMeshAgent* a : agents_)
    if (a) a->Joined(nullptr, -1);
  agents_.clear();
  members_ = 0;
}

}  // namespace fc
