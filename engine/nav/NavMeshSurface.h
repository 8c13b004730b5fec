// A navigation mesh for walkers, built when the scene loads from the colliders on `layers`, and
// the crowd of NavMeshAgents that walk it (Detour's crowd: each agent follows its path and
// steers round the others and round the mesh's edges).
//
// Each frame (Update) the crowd moves every agent by the frame's scaled time and the agents'
// objects follow. An agent joins the surface whose mesh lies under it when it starts.
//
// Depends on engine/core, engine/physics, engine/nav (NavMesh).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;

namespace fc {

class NavMeshAgent;

// The mesh counts an agent's size in whole cells of a few centimetres: sizes beyond these cannot
// be held, and a scene giving one is refused.
constexpr int kMostAgentRadius = 10;
constexpr int kMostAgentHeight = 50;
template <int MostMetres>
std::string CheckNavLength(const float& metres, RefResolver&) {
  return metres >= 0 && metres <= MostMetres ? "" : "expected a length from 0 to " + std::to_string(MostMetres) + " m";
}
std::string CheckSlope(const float& degrees, RefResolver&);

class NavMeshSurface : public Component {
  FC_COMPONENT(NavMeshSurface, Component)
 public:
  // Tunables: set by the scene.
  LayerMask layers = -1;
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float maxSlope = 45;
  float stepHeight = 0.4f;

  ~NavMeshSurface() override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The built mesh, or nullptr when the layers hold nothing to walk on.
  const NavMesh* mesh() const { return mesh_.get(); }
  // The surface whose mesh lies within reach of the point, or nullptr.
  static NavMeshSurface* Under(const Engine& engine, Vec3 point);

  // For NavMeshAgent: joins the crowd at its object's position (false when the crowd cannot
  // take it), leaves it, and reaches its crowd record.
  bool Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);
  dtCrowd& crowd() const { return *crowd_; }

 private:
  bool initCrowd(int capacity);
  std::shared_ptr<NavMesh> mesh_;
  dtCrowd* crowd_ = nullptr;
  std::vector<NavMeshAgent*> agents_;  // by crowd index
  int members_ = 0;
  float crowdRadius_ = 0;  // the widest agent's radius when the crowd was made
};

}  // namespace fc
